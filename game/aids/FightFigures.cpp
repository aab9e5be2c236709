#include "game/aids/FightFigures.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/aids/DriveScript.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/fighter/Combat_ActionRole_AttackComponet.h"
#include "game/combat/fighter/Combat_ActionRole_SkillComponet.h"
#include "game/combat/fighter/StrikeString.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier.h"
#include "game/combat/objects/Combat_NPC_BaseMobaSoldier_AI.h"
#include "game/combat/objects/Combat_NPC_Heli.h"
#include "game/combat/objects/Combat_NPC_Tank.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(FightFigures) {}

namespace {

// Where the bot's behaviour is headed: its fighter or its NPC or item, or the point it walks
// to before swinging; false for the behaviours that swing at nothing in particular.
bool FightFiguresTarget(const Combat_ActionAI& ai, engine::Vector3& at) {
  const Combat_BaseOBJ* target = nullptr;
  switch (ai.currentAIBehavior) {
    case Combat_AIBehaviorType::AttackTar:
      target = ai.currentTargetRole.get();
      break;
    case Combat_AIBehaviorType::AttackItem:
      target = ai.currentTargetItem.get();
      break;
    case Combat_AIBehaviorType::DefenseAttackAir:
      at = ai.currentTargetPos;
      return at.sqrMagnitude() > 0;
    default:
      return false;
  }
  if (!target) return false;
  at = target->transform()->position();
  return true;
}

float FightFiguresReach(const Combat_ActionRole& role, const std::string& state, const char* event, float offset) {
  const engine::Animator* animator = role.animator();
  if (!animator || !animator->controller()) return 0;
  return StrikeString::ReachOfState(*animator->controller().get(), state, event, offset);
}

// Anything the fighter's strike could hurt stands within `reach`.
bool FightFiguresAnythingInReach(Combat_Controller* world, Combat_ActionRole* role, float reach) {
  if (!world->GetAliveOBJ(role, Combat_GetObjType::RoleAndNPC, false, false, reach).empty()) return true;
  if (!world->itemController) return false;
  const engine::Vector3 own = role->transform()->position();
  for (const Combat_BaseOBJ* item : world->itemController->GetAliveItem())
    if (engine::Vector3::Distance(own, item->transform()->position()) < reach) return true;
  return false;
}

float FightFiguresShare(long part, long whole) { return whole > 0 ? 100.0f * part / whole : 0; }

float FightFiguresQuantile(std::vector<float> v, float q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<float>(v.size())))];
}

std::string FightFiguresNumber(float v, int decimals = 1) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
  return text;
}

}  // namespace

void FightFigures::Install() {
  engine::GameObject* go = engine::GameObject::Create("FightFigures");
  engine::Object::DontDestroyOnLoad(go);
  go->AddComponent<FightFigures>();
  engine::Log::Info("FightFigures: watching every round");
}

void FightFigures::FixedUpdate() {
  IODataRound* round = IOManagerData::RoundData.get();
  Combat_Controller* world = round ? Combat_Controller::Instance() : nullptr;
  const bool watching = !fighters_.empty();
  if (watching && (world != world_.get() || round->GameState != IOGameState::Gaming)) {
    EndRound();
    return;
  }
  if (!world || round->GameState != IOGameState::Gaming) return;
  if (!watching) {
    // A round is watched once, from its first step of play.
    if (world == world_.get()) return;
    BeginRound(world);
  }
  const float dt = engine::Time::fixedDeltaTime();
  played_ += dt;
  WatchFighters(world, dt);
  WatchSoldiers(world, dt);
  if (!vehiclesCounted_ && played_ >= kVehicleSeconds) {
    vehiclesCounted_ = true;
    for (const void* v : vehicles_) {
      bool standing = false;
      for (const auto& npc : world->npcController->NPCs)
        if (npc.get() == v && !npc->IsDead()) standing = true;
      if (!standing) ++round_.vehiclesLost;
    }
  }
}

void FightFigures::BeginRound(Combat_Controller* world) {
  world_.Reset(world);
  const IODataRound& round = *IOManagerData::RoundData;
  const std::vector<IODataSettingMode>& modes = IOManagerData::SettingData().ModeSetting;
  mode_ = static_cast<size_t>(round.mode) < modes.size() ? TypeGameModeName(modes[static_cast<size_t>(round.mode)].type)
                                                         : "?";
  played_ = 0;
  vehiclesCounted_ = false;
  round_ = Tally{};
  round_.rounds = 1;
  roundStill_ = 0;
  soldiers_.clear();
  vehicles_.clear();
  float nearest = 0;
  const auto& players = world->playerController->Players;
  for (size_t i = 0; i < players.size(); ++i) {
    if (!players[i]) continue;
    FighterWatch& w = fighters_[players[i]->PlayerIndex];
    w.hp = round.roundPlayer.at(static_cast<size_t>(players[i]->PlayerIndex)).currentHP;
    for (size_t j = i + 1; j < players.size(); ++j) {
      if (!players[j]) continue;
      const float d =
          engine::Vector3::Distance(players[i]->transform()->position(), players[j]->transform()->position());
      if (nearest == 0 || d < nearest) nearest = d;
    }
  }
  round_.nearestPair.push_back(nearest);
  for (const auto& npc : world->npcController->NPCs)
    if (dynamic_cast<const Combat_NPC_Tank*>(npc.get()) || dynamic_cast<const Combat_NPC_Heli*>(npc.get()))
      vehicles_.push_back(npc.get());
  round_.vehicles = static_cast<int>(vehicles_.size());
}

void FightFigures::WatchFighters(Combat_Controller* world, float dt) {
  const IODataRound& round = *IOManagerData::RoundData;
  for (const auto& ref : world->playerController->Players) {
    auto* role = dynamic_cast<Combat_ActionRole*>(ref.get());
    if (!role || !role->attackComponet || !role->skillComponent) continue;
    const IODataRoundPlayer& p = round.roundPlayer.at(static_cast<size_t>(role->PlayerIndex));
    FighterWatch& w = fighters_[role->PlayerIndex];
    if (played_ <= kEarlySeconds) w.lost += std::max(0, w.hp - p.currentHP);
    w.hp = p.currentHP;
    if (w.body != role) {
      w.body = role;
      w.combo = role->attackComponet->ComboCount;
      w.cooldowns = p.skillCDTimer;
    }
    const Combat_ActionAI* ai = role->GetComponent<Combat_ActionAI>();
    if (!ai) continue;
    if (!role->IsDead()) round_.botSeconds += dt;
    engine::Vector3 target;
    const bool hasTarget = FightFiguresTarget(*ai, target);
    const engine::Vector3 own = role->transform()->position();
    const int combo = role->attackComponet->ComboCount;
    if (combo > 0 && combo != w.combo) {
      const float reach = FightFiguresReach(*role, "ComboAttack" + std::to_string(combo), "OnAniAttackTriEvent",
                                            role->attackComponet->OFFSET_AttackDistance);
      ++round_.swings;
      if (hasTarget && engine::Vector3::Distance(own, target) < reach) ++round_.swingsTargetInReach;
      if (FightFiguresAnythingInReach(world, role, reach)) ++round_.swingsAnythingInReach;
    }
    w.combo = combo;
    for (size_t slot = 0; slot < p.skillCDTimer.size() && slot < w.cooldowns.size(); ++slot) {
      if (!(w.cooldowns[slot] <= 0 && p.skillCDTimer[slot] > 0) || slot >= p.skillIndex.size()) continue;
      const float reach = FightFiguresReach(*role, "Skill" + std::to_string(p.skillIndex[slot]), "OnAniSkillTriEvent",
                                            role->skillComponent->OFFSET_AttackDistance);
      ++round_.skills;
      if (hasTarget && engine::Vector3::Distance(own, target) < reach) ++round_.skillsTargetInReach;
    }
    w.cooldowns = p.skillCDTimer;
  }
}

void FightFigures::WatchSoldiers(Combat_Controller* world, float dt) {
  for (const auto& ref : world->npcController->NPCs) {
    auto* soldier = dynamic_cast<Combat_NPC_BaseMobaSoldier*>(ref.get());
    if (!soldier || soldier->state == CombatRoleState::Dead) continue;
    const auto* ai = soldier->GetComponent<Combat_NPC_BaseMobaSoldier_AI>();
    if (!ai) continue;
    const engine::Vector3 at = soldier->transform()->position();
    auto [it, fresh] = soldiers_.try_emplace(soldier, SoldierWatch{at, 0});
    SoldierWatch& w = it->second;
    const bool laneLeft = ai->currentPathIndex < static_cast<int>(ai->path.size());
    const Combat_BaseOBJ* target = ai->currentTargetOBJ.get();
    const bool striking =
        target && engine::Vector3::Distance(at, target->transform()->position()) <= soldier->attackDistance;
    const engine::Vector3 moved = at - w.anchor;
    if (!laneLeft || striking || engine::Vector3(moved.x, 0, moved.z).magnitude() > kStillRadius) {
      w = SoldierWatch{at, 0};
      continue;
    }
    w.still += dt;
    roundStill_ = std::max(roundStill_, w.still);
  }
}

void FightFigures::EndRound() {
  const IODataRound& round = *IOManagerData::RoundData;
  float mostLost = 0;
  for (const auto& [index, w] : fighters_) {
    const int life = round.roundPlayer.at(static_cast<size_t>(index)).roleProperty.Life;
    if (life > 0) mostLost = std::max(mostLost, static_cast<float>(w.lost) / static_cast<float>(life));
  }
  fighters_.clear();
  round_.earlyRounds = mostLost > kEarlyShare ? 1 : 0;
  round_.soldierStill.push_back(roundStill_);
  if (!vehiclesCounted_) round_.vehicles = round_.vehiclesLost = 0;
  engine::Log::Info(engine::Str("FightFigures round, ", mode_, ": swings ", round_.swings, ", target in reach ",
                                round_.swingsTargetInReach, ", anything in reach ", round_.swingsAnythingInReach,
                                "; skills ", round_.skills, " (", round_.skillsTargetInReach, " target in reach) over ",
                                FightFiguresNumber(static_cast<float>(round_.botSeconds / 60), 2),
                                " bot-minutes; soldier stood still at most ", FightFiguresNumber(roundStill_),
                                " s; most life lost in the first ", kEarlySeconds, " s ",
                                FightFiguresNumber(100 * mostLost), " %; nearest two at the start ",
                                FightFiguresNumber(round_.nearestPair.front()), "; vehicles ", round_.vehicles,
                                ", lost in the first ", kVehicleSeconds, " s ", round_.vehiclesLost));

  Tally& t = modes_[mode_];
  t.rounds += round_.rounds;
  t.swings += round_.swings;
  t.swingsTargetInReach += round_.swingsTargetInReach;
  t.swingsAnythingInReach += round_.swingsAnythingInReach;
  t.skills += round_.skills;
  t.skillsTargetInReach += round_.skillsTargetInReach;
  t.botSeconds += round_.botSeconds;
  t.earlyRounds += round_.earlyRounds;
  t.soldierStill.push_back(roundStill_);
  t.nearestPair.push_back(round_.nearestPair.front());
  t.vehicles += round_.vehicles;
  t.vehiclesLost += round_.vehiclesLost;
  const float perBotMinute = t.botSeconds > 0 ? static_cast<float>(t.skills / (t.botSeconds / 60)) : 0;
  engine::Log::Info(engine::Str(
      "FightFigures so far, ", mode_, ", ", t.rounds, " rounds: swings with the target in reach ",
      FightFiguresNumber(FightFiguresShare(t.swingsTargetInReach, t.swings)), " % (anything in reach ",
      FightFiguresNumber(FightFiguresShare(t.swingsAnythingInReach, t.swings)), " %) of ", t.swings,
      "; skills per bot-minute ", FightFiguresNumber(perBotMinute, 2), ", target in reach ",
      FightFiguresNumber(FightFiguresShare(t.skillsTargetInReach, t.skills)), " %; rounds with early damage ",
      FightFiguresNumber(FightFiguresShare(t.earlyRounds, t.rounds)), " %; soldier stand-still per round: median ",
      FightFiguresNumber(FightFiguresQuantile(t.soldierStill, 0.5f)), " s, 90th percentile ",
      FightFiguresNumber(FightFiguresQuantile(t.soldierStill, 0.9f)), " s, longest ",
      FightFiguresNumber(FightFiguresQuantile(t.soldierStill, 1)), " s; nearest two at the start: median ",
      FightFiguresNumber(FightFiguresQuantile(t.nearestPair, 0.5f)), ", least ",
      FightFiguresNumber(FightFiguresQuantile(t.nearestPair, 0)), "; vehicles lost in the first ", kVehicleSeconds,
      " s ", FightFiguresNumber(FightFiguresShare(t.vehiclesLost, t.vehicles)), " % of ", t.vehicles));
}

}  // namespace game
