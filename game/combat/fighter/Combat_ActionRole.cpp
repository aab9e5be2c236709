#include "game/combat/fighter/Combat_ActionRole.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/control/Combat_ActionPlayer.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/fighter/Combat_ActionRole_AttackComponet.h"
#include "game/combat/fighter/Combat_ActionRole_DamageComponent.h"
#include "game/combat/fighter/Combat_ActionRole_MovementComponet.h"
#include "game/combat/fighter/Combat_ActionRole_SkillComponet.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOGamingController.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_ActionRole) { type.Base<Combat_BaseRole>(); }

namespace {
bool botDrivesHuman = false;
ARENA_PROCESS_RESET("the bot brain on the human fighter") { botDrivesHuman = false; }
}  // namespace

void Combat_ActionRole::SetBotDrivesHuman(bool on) { botDrivesHuman = on; }
bool Combat_ActionRole::BotDrivesHuman() { return botDrivesHuman; }

void Combat_ActionRole::Init(int playerindex, bool isPlayer) {
  Combat_BaseRole::Init(playerindex, isPlayer);
  bornEffectData = Effect_Controller::CreateSelfEffectData(transform(), "Effect_Born");
  addHPEffectData = Effect_Controller::CreateSelfEffectData(transform(), "Effect_AddHP");
  if (Effect_Controller* effects = Effect_Controller::Instance())
    effects->ShowHideEffect(bornEffectData, kBornEffectTime, true);
  if (bornEffectData.effectObj) engine::Object::Destroy(bornEffectData.effectObj.get(), kBornEffectLife);
  engine::GameObject* go = gameObject();
  movementComponet.Reset(go->AddComponent<Combat_ActionRole_MovementComponet>());
  attackComponet.Reset(go->AddComponent<Combat_ActionRole_AttackComponet>());
  damageComponent.Reset(go->AddComponent<Combat_ActionRole_DamageComponent>());
  skillComponent.Reset(go->AddComponent<Combat_ActionRole_SkillComponet>());
  if (isPlayer && !botDrivesHuman)
    go->AddComponent<Combat_ActionPlayer>();
  else
    go->AddComponent<Combat_ActionAI>();
}

bool Combat_ActionRole::IsDead() const {
  const IODataRoundPlayer& p = IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(PlayerIndex));
  return p.isDead || p.isReliving;
}

bool Combat_ActionRole::IsGaming() const {
  return IOManagerData::RoundData && IOManagerData::RoundData->GameState == IOGameState::Gaming;
}

// ---- Actions

void Combat_ActionRole::Move(engine::Vector3 dir) {
  if (IsDead()) return;
  if (state != CombatRoleState::Idle && state != CombatRoleState::Moving) return;
  if (!IsGaming()) {
    StopMove();
    return;
  }
  movementComponet->Move(dir);
}

void Combat_ActionRole::StopMove() {
  if (IsDead()) return;
  movementComponet->BreakMove();
}

void Combat_ActionRole::Attack() {
  if (IsDead()) return;
  if (state != CombatRoleState::Idle && state != CombatRoleState::Attack && state != CombatRoleState::Moving) return;
  if (state == CombatRoleState::Moving) StopMove();
  attackComponet->Attack();
}

void Combat_ActionRole::Jump() {
  if (IsDead()) return;
  if (state != CombatRoleState::Idle && state != CombatRoleState::Moving) return;
  movementComponet->Jump();
}

bool Combat_ActionRole::UseSkill(int selfSkillIndex) {
  if (IsDead()) return false;
  const CombatRoleState st = state;
  if (st != CombatRoleState::Idle && st != CombatRoleState::Moving && st != CombatRoleState::Attack) return false;
  // A slot the fighter does not have (a second button for a one-skill role) cannot start.
  const IODataRoundPlayer& p = IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(PlayerIndex));
  if (selfSkillIndex < 0 || static_cast<size_t>(selfSkillIndex) >= p.skillIndex.size()) return false;
  if (!IOGamingController::Instance()->CanUseSkill(PlayerIndex, selfSkillIndex)) return false;
  if (st == CombatRoleState::Attack) attackComponet->Break();
  if (st == CombatRoleState::Moving) StopMove();
  skillComponent->UseSkill(selfSkillIndex);
  CombatSound::PlayOneOf("Combat_RoleSound", 1, 7);
  return true;
}

void Combat_ActionRole::LookToDir(engine::Vector3 dir) { movementComponet->LookToDir(dir); }

void Combat_ActionRole::AttackMove(int force) {
  if (IsDead()) return;
  movementComponet->AddForce(Combat_ForcePushType::Forward, force, {});
}

void Combat_ActionRole::SkillMove(int forwardforce, float upforce) {
  if (IsDead()) return;
  if (forwardforce > 0)
    movementComponet->AddForce(Combat_ForcePushType::Forward, forwardforce, {});
  else
    movementComponet->AddForce(Combat_ForcePushType::Back, -forwardforce, {});
  if (upforce > 0) movementComponet->AddForce(Combat_ForcePushType::Up, static_cast<int>(upforce), {});
}

// ---- Hits

void Combat_ActionRole::HurtByPlayer(Combat_BaseRole* targetRole, bool isHit, int skillIndex) {
  if (IsDead()) return;
  const CombatRoleState st = state;
  const bool hard = st == CombatRoleState::Skill || st == CombatRoleState::Jump;
  if (st == CombatRoleState::Attack) attackComponet->Break();
  if (damageComponent->HurtByPlayer(targetRole, isHit, hard, skillIndex)) {
    ActionRoleDead(targetRole);
    return;
  }
  if (hard) return;
  const Combat_SettingDataForce& force = Combat_Setting::Setting().ForceSetting;
  movementComponet->AddForce(Combat_ForcePushType::AwayTarget, isHit ? force.ForceAttackHit : force.ForceAttackHurt,
                             targetRole->transform()->position());
}

void Combat_ActionRole::HurtByNPC(Combat_BaseNPC* targetNPC, bool isHit) {
  if (IsDead()) return;
  if (state == CombatRoleState::Attack) attackComponet->Break();
  // An NPC's hit never makes a fighter reel or slide.
  if (damageComponent->HurtByNPC(targetNPC, isHit, true)) ActionRoleDead(targetNPC);
}

void Combat_ActionRole::HurtByItem(Combat_Item* target, Combat_ForcePushType type, int force, bool isHit) {
  if (IsDead()) return;
  const CombatRoleState st = state;
  const bool hard = st == CombatRoleState::Skill || st == CombatRoleState::Jump;
  if (st == CombatRoleState::Attack) attackComponet->Break();
  const bool died = damageComponent->HurtByItem(target, isHit, hard);
  CombatSound::PlayOneOf("Combat_Hit", 1, 3);
  if (died) {
    ActionRoleDead(target);
    return;
  }
  if (!hard) movementComponet->AddForce(type, force, target->transform()->position());
}

void Combat_ActionRole::TriByItem(Combat_Item* target) {
  // Walking into glass is the fighter striking it.
  if (target->isGlass) {
    target->HurtByPlayer(this, false, -1);
    return;
  }
  if (IsDead()) return;
  const Combat_SettingDataForce& force = Combat_Setting::Setting().ForceSetting;
  switch (target->ItemType) {
    case Combat_ItemType::Obs_ForceUp:
      movementComponet->AddForce(Combat_ForcePushType::Up, target->ObsForce, target->transform()->position());
      break;
    case Combat_ItemType::Obs_HitUp:
      HurtByItem(target, Combat_ForcePushType::Up, target->ObsForce, false);
      break;
    case Combat_ItemType::Broke_Effect:
      switch (target->desType) {
        case Combat_ItemBrokeEffectType::BigBoom:
          HurtByItem(target, Combat_ForcePushType::AwayTarget, force.ForceAttackHit, true);
          break;
        case Combat_ItemBrokeEffectType::LittleBoom:
          HurtByItem(target, Combat_ForcePushType::AwayTarget, force.ForceAttackHurt, false);
          break;
        case Combat_ItemBrokeEffectType::AddHP:
          IOGamingController::Instance()->PlayerAddHp(PlayerIndex, static_cast<int>(target->AttackValue),
                                                      transform()->position());
          if (Effect_Controller* effects = Effect_Controller::Instance())
            effects->ShowHideEffect(addHPEffectData, kAddHPEffectTime, true);
          break;
        case Combat_ItemBrokeEffectType::None:
          break;
      }
      break;
    case Combat_ItemType::Broke_Static:
    case Combat_ItemType::None:
      break;
  }
}

void Combat_ActionRole::ActionRoleDead(Combat_BaseOBJ* source) {
  CombatSound::Play("Combat_RoleDead");
  movementComponet->AddForce(Combat_ForcePushType::AwayTarget, Combat_Setting::Setting().ForceSetting.ForceDead,
                             source->transform()->position());
}

// ---- End of the round

void Combat_ActionRole::Update() {
  if (isGameOver || !IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::GameOver ||
      IsDead())
    return;
  isGameOver = true;
  if (engine::Animator* a = animator()) {
    a->SetBool("Moving", false);
    a->SetInteger("ComboCount", 0);
  }
}

}  // namespace game
