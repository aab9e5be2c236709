#include "game/combat/core/Combat_Base_DamageComponent.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/core/Combat_BaseRole.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_BrokeComponent.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/match/IOGamingController.h"

namespace game {

ARENA_COMPONENT(Combat_Base_DamageComponent) {
  type.Field("SHAKE_Time", &Combat_Base_DamageComponent::SHAKE_Time);
  type.Field("SHAKE_MaxZ", &Combat_Base_DamageComponent::SHAKE_MaxZ);
  type.Field("SHAKE_Speed", &Combat_Base_DamageComponent::SHAKE_Speed);
}

void Combat_Base_DamageComponent::Awake() {
  RegisterHandler("BrokeOver", [this](const engine::EventArgs&) { BrokeOver(); });
  Init();
}

void Combat_Base_DamageComponent::Init() {
  if (IS_OPEN_HURT_EFFECT) hurtEffectData = Effect_Controller::CreateSelfEffectData(transform(), "Effect_Hurt");
  if (IS_OPEN_BROKE) BrokeComponent.Reset(gameObject()->AddComponent<Combat_BrokeComponent>());
}

bool Combat_Base_DamageComponent::HurtByPlayer(Combat_BaseRole* attackRole, bool isHit, bool hardHurt, int skillIndex) {
  if (GetIsDead()) return true;
  IOGamingController* gc = IOGamingController::Instance();
  const int value = skillIndex == -1 ? gc->GetNormalAttackValue(attackRole->PlayerIndex)
                                     : gc->GetSkillAttackValue(attackRole->PlayerIndex, skillIndex);
  DoHurtByPlayerLogic(attackRole, value);
  return CheckDead(isHit, hardHurt);
}

bool Combat_Base_DamageComponent::HurtByNPC(Combat_BaseNPC* npc, bool isHit, bool hardHurt) {
  if (GetIsDead()) return true;
  DoHurtByNPCLogic(npc, npc->AttackValue);
  return CheckDead(isHit, hardHurt);
}

bool Combat_Base_DamageComponent::HurtByItem(Combat_Item* item, bool isHit, bool hardHurt) {
  if (GetIsDead()) return true;
  DoHurtByItemLogic(item, static_cast<int>(item->AttackValue));
  return CheckDead(isHit, hardHurt);
}

bool Combat_Base_DamageComponent::CheckDead(bool isHit, bool hardHurt) {
  const bool dead = GetIsDead();
  if (IS_OPEN_HURT_EFFECT)
    if (Effect_Controller* effects = Effect_Controller::Instance())
      effects->ShowHideEffect(hurtEffectData, kHurtEffectTime, true);
  if (IS_OPEN_SHAKE) shakeTimer = SHAKE_Time;
  if (dead) {
    if (IS_OPEN_BROKE) {
      isBroke = true;
      if (BrokeComponent) BrokeComponent->Broke();
      WhenBroke();
    } else {
      WhenDead();
    }
    return true;
  }
  if (hardHurt) return false;
  if (isHit)
    WhenHit();
  else
    WhenHurt();
  return false;
}

void Combat_Base_DamageComponent::Update() {
  // A piece at rest, its swing over, waits for the next hit (which sets the timer again):
  // it returns before asking whether its owner has fallen, as most pieces do on most frames.
  if (!IS_OPEN_SHAKE || (shakeTimer <= 0 && (rotz == 0 || shakeTimer <= -SHAKE_Time))) return;
  if (GetIsDead() || (IS_OPEN_BROKE && isBroke)) return;
  const float dt = engine::Time::deltaTime();
  const float old = shakeTimer;
  shakeTimer = old - dt;
  if (old > 0) {
    if (shakeTop) {
      if (rotz > -SHAKE_MaxZ) {
        rotz -= SHAKE_Speed * dt;
        ApplySwing();
        return;
      }
      shakeTop = false;
    }
    if (rotz >= SHAKE_MaxZ) {
      shakeTop = true;
      return;
    }
    rotz += SHAKE_Speed * dt;
    ApplySwing();
  } else if (shakeTimer > -SHAKE_Time && rotz != 0) {
    rotz = engine::Mathf::Lerp(rotz, 0, engine::Mathf::Clamp01(SHAKE_Speed * dt));
    ApplySwing();
  }
}

void Combat_Base_DamageComponent::ApplySwing() {
  engine::Transform* t = transform();
  const engine::Vector3 e = t->eulerAngles();
  t->SetEulerAngles({e.x, e.y, rotz});
}

}  // namespace game
