#include "game/combat/world/Combat_Controller.h"

#include <cmath>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/effects/DestroySelfByTime.h"
#include "game/combat/objects/Combat_BaseBullet.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/spawn/Combat_PlayerController.h"
#include "game/match/IOGamingController.h"

namespace game {

ARENA_COMPONENT(Combat_Controller) {
  type.Field("playerController", &Combat_Controller::playerController);
  type.Field("itemController", &Combat_Controller::itemController);
  type.Field("npcController", &Combat_Controller::npcController);
  type.Field("makeColHidefloorName", &Combat_Controller::makeColHidefloorName);
  type.Field("makeColMeshNoCovex", &Combat_Controller::makeColMeshNoCovex);
  type.Field("OPENCOLTEST", &Combat_Controller::OPENCOLTEST);
  type.Field("ColTESTBOX", &Combat_Controller::ColTESTBOX);
  type.Field("COL_PLAYER_PLAYER", &Combat_Controller::COL_PLAYER_PLAYER);
  type.Field("COL_PLAYER_ITEM", &Combat_Controller::COL_PLAYER_ITEM);
  type.Field("COL_PLAYER_NPC", &Combat_Controller::COL_PLAYER_NPC);
  type.Field("COL_ITEM_PLAYER", &Combat_Controller::COL_ITEM_PLAYER);
  type.Field("COL_ITEM_ITEM", &Combat_Controller::COL_ITEM_ITEM);
  type.Field("COL_ITEM_NPC", &Combat_Controller::COL_ITEM_NPC);
  type.Field("COL_NPC_PLAYER", &Combat_Controller::COL_NPC_PLAYER);
  type.Field("COL_NPC_ITEM", &Combat_Controller::COL_NPC_ITEM);
  type.Field("COL_NPC_NPC", &Combat_Controller::COL_NPC_NPC);
}

namespace {
engine::SceneSingleton<Combat_Controller> instance("Combat_Controller");
ARENA_PROCESS_RESET("the combat registry lookup") { instance.Set(nullptr); }
constexpr float kRadToDeg = 57.29578f;
// A nearest query without a limit still ignores what is this far or farther.
constexpr float kNearestHorizon = 10000;
}  // namespace

Combat_Controller* Combat_Controller::Instance() { return instance.Get(); }

void Combat_Controller::Start() {
  try {
    // The settings are read before any fighter exists, so a faulty document stops here.
    Combat_Setting::Setting();
    if (!playerController) throw std::runtime_error("Combat_Controller has no playerController");
    playerController->Init();
    if (itemController) {
      itemController->Init(playerController.get());
      itemController->CreateItem();
    }
    if (npcController) npcController->Init();
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Str("The arena cannot start its fight: ", e.what()));
    IOGamingController::Instance()->RoundOver();
  }
}

// ---- Queries

template <typename Fn>
void Combat_Controller::ForEachOfKinds(Combat_GetObjType gtype, Fn&& fn) const {
  const bool roles = gtype == Combat_GetObjType::Role || gtype == Combat_GetObjType::RoleAndNPC ||
                     gtype == Combat_GetObjType::RoleAndItem;
  const bool npcs = gtype == Combat_GetObjType::NPC || gtype == Combat_GetObjType::RoleAndNPC ||
                    gtype == Combat_GetObjType::NPCAndItem;
  const bool items = gtype == Combat_GetObjType::Item || gtype == Combat_GetObjType::RoleAndItem ||
                     gtype == Combat_GetObjType::NPCAndItem;
  if (roles && playerController)
    for (const auto& r : playerController->Players)
      if (Combat_BaseRole* o = r.get()) fn(o);
  if (npcs && npcController)
    for (const auto& n : npcController->NPCs)
      if (Combat_BaseNPC* o = n.get()) fn(o);
  if (items && itemController)
    for (const auto& i : itemController->Items)
      if (Combat_Item* o = i.get()) fn(o);
}

bool Combat_Controller::isNoSameTeamAndAlive(bool isSameTeam, bool isdead1, bool isdead2, float distance,
                                             const engine::Transform* trans1, const engine::Transform* trans2) {
  const bool ok = !(isSameTeam || isdead1 || isdead2);
  if (distance == kNoLimit) return ok;
  return ok && engine::Vector3::Distance(trans1->position(), trans2->position()) < distance;
}

bool Combat_Controller::SameArmy(const Combat_BaseOBJ* a, const Combat_BaseOBJ* b) {
  return a->GetOBJType() == Combat_OBJType::NPC && b->GetOBJType() == Combat_OBJType::NPC && a->GetTeam() != -1 &&
         a->GetTeam() == b->GetTeam();
}

bool Combat_Controller::isNoSameTeamAndAlive(Combat_BaseOBJ* obj1, Combat_BaseOBJ* obj2, bool passSelfDeadCheck,
                                             bool passTeamCheck, float distance) const {
  if (obj1 == obj2) return false;
  const bool sameTeam =
      !passTeamCheck &&
      (IOGamingController::Instance()->GetIsSameTeamIndex(obj1->GetTeam(), obj2->GetTeam()) || SameArmy(obj1, obj2));
  const bool dead1 = !passSelfDeadCheck && obj1->IsDead();
  const bool dead2 = obj2->IsDead();
  return isNoSameTeamAndAlive(sameTeam, dead1, dead2, distance, obj1->transform(), obj2->transform());
}

std::vector<Combat_BaseOBJ*> Combat_Controller::GetAliveOBJ(Combat_BaseOBJ* self, Combat_GetObjType gtype,
                                                            bool passTeamCheck, bool passSelfDead,
                                                            float distance) const {
  std::vector<Combat_BaseOBJ*> out;
  ForEachOfKinds(gtype, [&](Combat_BaseOBJ* candidate) {
    if (!self) {
      if (!candidate->IsDead()) out.push_back(candidate);
    } else if (isNoSameTeamAndAlive(self, candidate, passSelfDead, passTeamCheck, distance)) {
      out.push_back(candidate);
    }
  });
  return out;
}

Combat_BaseOBJ* Combat_Controller::GetNearestOBJ(Combat_BaseOBJ* self, Combat_GetObjType gtype, bool passTeamCheck,
                                                 bool passSelfDead, float distance) const {
  if (!self) return nullptr;
  const std::vector<Combat_BaseOBJ*> alive = GetAliveOBJ(self, gtype, passTeamCheck, passSelfDead, distance);
  const float limit = distance == kNoLimit ? kNearestHorizon : distance;
  const engine::Vector3 at = self->transform()->position();
  Combat_BaseOBJ* best = nullptr;
  float bestDistance = 0;
  for (Combat_BaseOBJ* candidate : alive) {
    const float d = engine::Vector3::Distance(at, candidate->transform()->position());
    if (best ? d < bestDistance : d < limit) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

Combat_BaseOBJ* Combat_Controller::GetRandOBJ(Combat_BaseOBJ* self, Combat_GetObjType gtype, bool passTeamCheck,
                                              bool passSelfDead, float distance) const {
  const std::vector<Combat_BaseOBJ*> alive = GetAliveOBJ(self, gtype, passTeamCheck, passSelfDead, distance);
  if (alive.empty()) return nullptr;
  return alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))];
}

// ---- The hit test

void Combat_Controller::DoColCheck(Combat_BaseOBJ* self, Combat_ColCheckType type, float distance, float angle,
                                   bool passSelfDeadCheck, bool isHit, int skillIndex) {
  Combat_BaseOBJ* owner = self;
  if (self->GetOBJType() == Combat_OBJType::Bullet) owner = static_cast<Combat_BaseBullet*>(self)->selfOBJ.get();
  // A bullet whose shooter is gone strikes for nobody.
  if (!owner) return;
  bool withPlayer = false, withItem = false, withNPC = false;
  switch (owner->GetOBJType()) {
    case Combat_OBJType::NPC:
      withPlayer = COL_NPC_PLAYER, withItem = COL_NPC_ITEM, withNPC = COL_NPC_NPC;
      break;
    case Combat_OBJType::Item:
      withPlayer = COL_ITEM_PLAYER, withItem = COL_ITEM_ITEM, withNPC = COL_ITEM_NPC;
      break;
    case Combat_OBJType::Role:
      withPlayer = COL_PLAYER_PLAYER, withItem = COL_PLAYER_ITEM, withNPC = COL_PLAYER_NPC;
      break;
    case Combat_OBJType::Bullet:
      break;
  }
  const std::vector<Combat_BaseOBJ*> candidates =
      GetColCheckList(owner, withPlayer, withItem, withNPC, passSelfDeadCheck);
  if (!candidates.empty()) ColCheckList(self, candidates, type, distance, angle, isHit, skillIndex);
}

std::vector<Combat_BaseOBJ*> Combat_Controller::GetColCheckList(Combat_BaseOBJ* self, bool ColWithPlayer,
                                                                bool ColWithItem, bool ColWithNPC,
                                                                bool passSelfDeadCheck) const {
  std::vector<Combat_BaseOBJ*> out;
  auto add = [&](Combat_BaseOBJ* o) {
    if (isNoSameTeamAndAlive(self, o, passSelfDeadCheck, false, kNoLimit)) out.push_back(o);
  };
  if (ColWithPlayer) ForEachOfKinds(Combat_GetObjType::Role, add);
  if (ColWithItem) ForEachOfKinds(Combat_GetObjType::Item, add);
  if (ColWithNPC) ForEachOfKinds(Combat_GetObjType::NPC, add);
  return out;
}

void Combat_Controller::ColCheckList(Combat_BaseOBJ* self, const std::vector<Combat_BaseOBJ*>& temps,
                                     Combat_ColCheckType type, float distance, float angle, bool isHit,
                                     int skillIndex) {
  // Each delivery may destroy or revive objects; the list is judged once, as it was built.
  std::vector<engine::ObjectRef<Combat_BaseOBJ>> targets(temps.begin(), temps.end());
  const engine::ObjectRef<Combat_BaseOBJ> striker(self);
  for (const auto& ref : targets) {
    Combat_BaseOBJ* candidate = ref.get();
    if (!candidate || !striker) continue;
    if (!CheckIsCol(self->transform(), candidate->transform(), type, distance, angle, false)) continue;
    Combat_BaseOBJ* attacker = self;
    if (self->GetOBJType() == Combat_OBJType::Bullet) {
      attacker = static_cast<Combat_BaseBullet*>(self)->selfOBJ.get();
      if (!attacker) continue;
    }
    switch (attacker->GetOBJType()) {
      case Combat_OBJType::Role:
        PlayerColWithTarget(static_cast<Combat_BaseRole*>(attacker), candidate, isHit, skillIndex);
        break;
      case Combat_OBJType::Item:
        ItemColWithTarget(static_cast<Combat_Item*>(attacker), candidate);
        break;
      case Combat_OBJType::NPC:
        NPCColWithTarget(static_cast<Combat_BaseNPC*>(attacker), candidate);
        break;
      case Combat_OBJType::Bullet:
        break;
    }
  }
}

bool Combat_Controller::CheckIsCol(const engine::Transform* self, const engine::Transform* target,
                                   Combat_ColCheckType type, float distance, float angle, bool passY) {
  const engine::Vector3 s = self->position();
  engine::Vector3 t = target->position();
  if (passY) t.y = s.y;
  const float d = engine::Vector3::Distance(s, t);
  bool hit = false;
  if (type == Combat_ColCheckType::Circle) {
    hit = d < distance;
  } else if (type == Combat_ColCheckType::Sector) {
    // Most of those asked about are out of reach: their angle is not worked out.
    if (d < distance) {
      const engine::Vector3 f = (s + self->forward() * distance - s).normalized();
      const engine::Vector3 dir = (t - s).normalized();
      const float cosine = std::fmax(-1.0f, std::fmin(1.0f, engine::Vector3::Dot(f, dir)));
      const float a = std::acos(cosine) * kRadToDeg;
      hit = a < angle;
    }
  } else {
    return false;
  }
  if (OPENCOLTEST && self->gameObject()->name() == "Player 0") PlaceTestBoxes(self, type, distance, angle);
  return hit;
}

void Combat_Controller::PlaceTestBoxes(const engine::Transform* self, Combat_ColCheckType type, float distance,
                                       float angle) {
  if (!ColTESTBOX) return;
  const engine::Vector3 s = self->position();
  const engine::Vector3 reach = self->forward() * distance;
  auto place = [&](float yaw) {
    const engine::Vector3 at = s + engine::Quaternion::Euler(0, yaw, 0) * reach + engine::Vector3(0, 2, 0);
    engine::GameObject* box = engine::Object::Instantiate(*ColTESTBOX.get(), at, engine::Quaternion::identity());
    // Markers of one strike, gone before the next few pile up.
    box->AddComponent<DestroySelfByTime>()->Set(1);
  };
  if (type == Combat_ColCheckType::Circle) {
    for (float yaw : {0, 30, 60, 90, 120, 150, 180, 210, 230, 260, 290, 310, 340}) place(yaw);
  } else {
    for (float yaw : {angle, 0.0f, -angle}) place(yaw);
  }
}

void Combat_Controller::PlayerColWithTarget(Combat_BaseRole* self, Combat_BaseOBJ* target, bool isHit, int skillIndex) {
  switch (target->GetOBJType()) {
    case Combat_OBJType::Role:
      if (!COL_PLAYER_PLAYER) return;
      // The human hears their own clashes, as with items and NPCs, not every bot's far away.
      if (self->PlayerIndex == 0 || static_cast<Combat_BaseRole*>(target)->PlayerIndex == 0)
        CombatSound::PlayOneOf("Combat_Hit", 1, 3);
      break;
    case Combat_OBJType::NPC:
      if (!COL_PLAYER_NPC) return;
      if (self->PlayerIndex == 0) CombatSound::PlayOneOf("Combat_Hit", 1, 3);
      break;
    case Combat_OBJType::Item:
      if (!COL_PLAYER_ITEM) return;
      if (self->PlayerIndex == 0) CombatSound::PlayOneOf("Combat_Hit", 1, 3);
      break;
    case Combat_OBJType::Bullet:
      break;
  }
  target->HurtByPlayer(self, isHit, skillIndex);
}

void Combat_Controller::ItemColWithTarget(Combat_Item* self, Combat_BaseOBJ* target) {
  switch (target->GetOBJType()) {
    case Combat_OBJType::Role:
      if (!COL_ITEM_PLAYER) return;
      break;
    case Combat_OBJType::Item:
      if (!COL_ITEM_ITEM) return;
      break;
    case Combat_OBJType::NPC:
      if (!COL_ITEM_NPC) return;
      break;
    case Combat_OBJType::Bullet:
      break;
  }
  target->TriByItem(self);
}

void Combat_Controller::NPCColWithTarget(Combat_BaseNPC* self, Combat_BaseOBJ* target) {
  switch (target->GetOBJType()) {
    case Combat_OBJType::Role:
      if (!COL_NPC_PLAYER) return;
      break;
    case Combat_OBJType::Item:
      if (!COL_NPC_ITEM) return;
      break;
    case Combat_OBJType::NPC:
      if (!COL_NPC_NPC) return;
      break;
    case Combat_OBJType::Bullet:
      break;
  }
  // NPC hits are always light.
  target->HurtByNPC(self, false);
}

}  // namespace game
