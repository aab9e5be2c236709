#include "game/aids/ArenaDigest.h"

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Fingerprint.h"
#include "engine/log/Log.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

namespace {

struct DigestEntry {
  const char* kind;
  std::size_t indexInKind;
  Combat_BaseOBJ* obj;
  float life;
  const IODataRoundPlayer* fighter;  // a fighter's round record
};

std::vector<DigestEntry> ArenaObjects() {
  std::vector<DigestEntry> out;
  Combat_Controller* arena = Combat_Controller::Instance();
  if (!arena) return out;
  const IODataRound* round = IOManagerData::RoundData.get();
  if (arena->playerController)
    for (std::size_t i = 0; i < arena->playerController->Players.size(); ++i)
      if (Combat_BaseRole* r = arena->playerController->Players[i].get()) {
        const IODataRoundPlayer* p = round && static_cast<std::size_t>(r->PlayerIndex) < round->roundPlayer.size()
                                         ? &round->roundPlayer[static_cast<std::size_t>(r->PlayerIndex)]
                                         : nullptr;
        out.push_back({"fighter", i, r, p ? static_cast<float>(p->currentHP) : 0.0f, p});
      }
  if (arena->npcController)
    for (std::size_t i = 0; i < arena->npcController->NPCs.size(); ++i)
      if (Combat_BaseNPC* n = arena->npcController->NPCs[i].get())
        out.push_back({"NPC", i, n, static_cast<float>(n->CurrentHP), nullptr});
  if (arena->itemController)
    for (std::size_t i = 0; i < arena->itemController->Items.size(); ++i)
      if (Combat_Item* it = arena->itemController->Items[i].get())
        out.push_back({"item", i, it, it->currentHP, nullptr});
  return out;
}

std::uint64_t PrintOf(const DigestEntry& e) {
  const engine::Vector3 p = e.obj->transform()->position();
  engine::Fingerprint print;
  print.Add(e.kind).Add(e.obj->gameObject()->name());
  print.Add(p.x).Add(p.y).Add(p.z).Add(e.life);
  print.Add(static_cast<std::uint64_t>(e.obj->state)).Add(static_cast<std::uint64_t>(e.obj->IsDead()));
  if (e.fighter)
    print.Add(static_cast<std::uint64_t>(e.fighter->damageValue)).Add(static_cast<std::uint64_t>(e.fighter->killCount));
  return print.Value();
}

}  // namespace

ArenaSecond ArenaDigest::Take() {
  ArenaSecond second;
  engine::Fingerprint whole;
  for (const DigestEntry& e : ArenaObjects()) {
    const std::uint64_t print = PrintOf(e);
    whole.Add(print);
    second.marks.push_back(static_cast<std::uint16_t>(print));
  }
  second.whole = static_cast<std::uint32_t>(whole.Value());
  return second;
}

std::string ArenaDigest::Describe(std::size_t index) {
  const std::vector<DigestEntry> objects = ArenaObjects();
  if (index >= objects.size()) return engine::Str("nothing (the arena holds ", objects.size(), " combat objects)");
  const DigestEntry& e = objects[index];
  const engine::Vector3 p = e.obj->transform()->position();
  char where[96];
  std::snprintf(where, sizeof where, "(%.3f, %.3f, %.3f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  std::string who = engine::Str(e.kind, " ", e.indexInKind, " \"", e.obj->gameObject()->name(), "\"");
  if (e.fighter) who += engine::Str(" (", e.fighter->playerName, ")");
  return engine::Str(who, " at ", where, " with life ", e.life);
}

}  // namespace game
