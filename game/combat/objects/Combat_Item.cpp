#include "game/combat/objects/Combat_Item.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_Item_DamageComponent.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/world/Combat_Controller.h"
#include "game/data/IOManagerData.h"
#include "game/match/round/IODataRound.h"

namespace game {

ARENA_COMPONENT(Combat_Item) {
  type.Base<Combat_BaseOBJ>();
  type.Field("currentHP", &Combat_Item::currentHP);
  type.Field("AttackValue", &Combat_Item::AttackValue);
  type.Field("ItemType", &Combat_Item::ItemType);
  type.Field("ColTriDistance", &Combat_Item::ColTriDistance);
  type.Field("ObsAniSpeed", &Combat_Item::ObsAniSpeed);
  type.Field("ObsForce", &Combat_Item::ObsForce);
  type.Field("desType", &Combat_Item::desType);
  type.Field("isGlass", &Combat_Item::isGlass);
  type.Field("glassColCheckTimer", &Combat_Item::glassColCheckTimer);
}

void Combat_Item::Awake() {
  damageComponent.Reset(gameObject()->AddComponent<Combat_Item_DamageComponent>());
  RegisterHandler("OnAniObsEvent", [this](const engine::EventArgs&) { OnAniObsEvent(); });
  if (IsBreakable()) {
    if (isGlass) {
      currentHP = 1;
    } else {
      const std::vector<float>& range = Combat_Setting::Setting().ItemSetting.ItemHPPercent;
      currentHP = engine::Random::Range(range.at(0), range.at(1)) *
                  static_cast<float>(IOManagerData::SettingData().BasicRoleProperty.Attack);
    }
    engine::Transform* t = transform();
    hpBrokeEffectData = Effect_Controller::CreateSelfEffectData(t, "Effect_HPBroke");
    normalBrokeEffectData = Effect_Controller::CreateSelfEffectData(t, "Effect_NormalBroke");
    littleBoomEffectData = Effect_Controller::CreateSelfEffectData(t, "Effect_LittleBoom");
    bigBoomEffectData = Effect_Controller::CreateSelfEffectData(t, "Effect_BigBoom");
  } else if (IsObstacle()) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->speed = ObsAniSpeed;
  }
  ApplyAttackValue();
}

void Combat_Item::ApplyAttackValue() {
  if (ItemType != Combat_ItemType::Obs_HitUp && ItemType != Combat_ItemType::Broke_Effect) return;
  const Combat_SettingItem& s = Combat_Setting::Setting().ItemSetting;
  if (ItemType == Combat_ItemType::Obs_HitUp) {
    AttackValue = s.BaseItemAttackValue * s.ObsHurtPercent;
    return;
  }
  switch (desType) {
    case Combat_ItemBrokeEffectType::AddHP:
      AttackValue = s.BaseItemAttackValue * s.AddHPPercent;
      break;
    case Combat_ItemBrokeEffectType::LittleBoom:
      AttackValue = s.BaseItemAttackValue * s.BoomLittleHurtPercent;
      break;
    case Combat_ItemBrokeEffectType::BigBoom:
      AttackValue = s.BaseItemAttackValue * s.BoomBigHurtPercent;
      break;
    case Combat_ItemBrokeEffectType::None:
      break;
  }
}

void Combat_Item::Init(Combat_ItemBrokeEffectType dest) {
  if (ItemType != Combat_ItemType::Broke_Effect) return;
  desType = dest;
  ApplyAttackValue();
  const SelfEffectData* kept = &normalBrokeEffectData;
  if (dest == Combat_ItemBrokeEffectType::AddHP) kept = &hpBrokeEffectData;
  if (dest == Combat_ItemBrokeEffectType::LittleBoom) kept = &littleBoomEffectData;
  if (dest == Combat_ItemBrokeEffectType::BigBoom) kept = &bigBoomEffectData;
  for (const SelfEffectData* e :
       {&hpBrokeEffectData, &normalBrokeEffectData, &littleBoomEffectData, &bigBoomEffectData})
    if (e != kept && e->effectObj) engine::Object::Destroy(e->effectObj.get());
}

// ---- Hits

void Combat_Item::HurtByPlayer(Combat_BaseRole* targetRole, bool isHit, int skillIndex) {
  if (IsBreakable() && damageComponent) damageComponent->HurtByPlayer(targetRole, isHit, true, skillIndex);
}

void Combat_Item::HurtByNPC(Combat_BaseNPC* targetNPC, bool isHit) {
  if (IsBreakable() && damageComponent) damageComponent->HurtByNPC(targetNPC, isHit, true);
}

void Combat_Item::HurtByItem(Combat_Item* target, Combat_ForcePushType, int, bool isHit) {
  if (IsBreakable() && damageComponent) damageComponent->HurtByItem(target, isHit, true);
}

void Combat_Item::TriByItem(Combat_Item* target) {
  if (IsDead() || target->isGlass) return;
  const Combat_SettingDataForce& force = Combat_Setting::Setting().ForceSetting;
  if (target->ItemType == Combat_ItemType::Obs_HitUp)
    HurtByItem(target, Combat_ForcePushType::Up, target->ObsForce, false);
  else if (target->Explodes(Combat_ItemBrokeEffectType::LittleBoom))
    HurtByItem(target, Combat_ForcePushType::AwayTarget, force.ForceAttackHurt, false);
  else if (target->Explodes(Combat_ItemBrokeEffectType::BigBoom))
    HurtByItem(target, Combat_ForcePushType::AwayTarget, force.ForceAttackHit, true);
}

// ---- Breaking, striking, glass

void Combat_Item::ColCheck(bool passSelfDead) {
  if (Combat_Controller* world = Combat_Controller::Instance())
    world->DoColCheck(this, Combat_ColCheckType::Circle, ColTriDistance, 0, passSelfDead, false, -1);
}

void Combat_Item::BoomEffect() {
  const SelfEffectData* effect = &normalBrokeEffectData;
  float time = kEffectBrokeTime;
  if (ItemType == Combat_ItemType::Broke_Static) {
    CombatSound::Play("Combat_ItemBroke");
    time = kStaticBrokeTime;
  } else if (ItemType == Combat_ItemType::Broke_Effect) {
    switch (desType) {
      case Combat_ItemBrokeEffectType::AddHP:
        CombatSound::Play("Combat_AddHP");
        ColCheck(true);
        effect = &hpBrokeEffectData;
        break;
      case Combat_ItemBrokeEffectType::LittleBoom:
        CombatSound::Play("Combat_ItemBoom");
        ColCheck(true);
        effect = &littleBoomEffectData;
        break;
      case Combat_ItemBrokeEffectType::BigBoom:
        CombatSound::Play("Combat_ItemBoom");
        ColCheck(true);
        effect = &bigBoomEffectData;
        break;
      case Combat_ItemBrokeEffectType::None:
        CombatSound::Play("Combat_ItemBroke");
        break;
    }
  } else {
    return;
  }
  if (Effect_Controller* effects = Effect_Controller::Instance()) effects->ShowHideEffect(*effect, time, false);
}

void Combat_Item::OnAniObsEvent() {
  if (IsObstacle()) ColCheck(false);
}

void Combat_Item::Update() {
  if (!isGlass || !IsBreakable() || IsDead()) return;
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming) return;
  if (glassColCheckTimer > 0) {
    glassColCheckTimer -= engine::Time::deltaTime();
    return;
  }
  glassColCheckTimer = kGlassLookTime;
  ColCheck(false);
}

}  // namespace game
