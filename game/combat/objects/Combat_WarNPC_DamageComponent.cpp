/*
 * Fills in the vehicle's part of the shared damage steps: all three kinds of hit end in the same
 * subtraction, death is read back from the NPC, and breaking leads from the explosion to removal.
 * The hit points live in the NPC, so Init has to find it on the same object.
 */
#include "game/combat/objects/Combat_WarNPC_DamageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/core/CombatFlyText.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_WarNPC_DamageComponent) { type.Base<Combat_Base_DamageComponent>(); }

void Combat_WarNPC_DamageComponent::Init() {
  // The three switches are already on when the base Init runs.
  IS_OPEN_HURT_EFFECT = true;
  IS_OPEN_SHAKE = true;
  IS_OPEN_BROKE = true;
  Combat_Base_DamageComponent::Init();
  baseNpc.Reset(GetComponent<Combat_BaseNPC>());
  bigBoomEffectData = Effect_Controller::CreateSelfEffectData(transform(), "Effect_BigBoom");
}

void Combat_WarNPC_DamageComponent::LoseHP(int hurtvalue) {
  if (!baseNpc) return;
  // The subtraction has no floor here: a hit of 50 on 30 hit points leaves -20, and the number
  // shown is the full 50.
  baseNpc->CurrentHP -= hurtvalue;
  CombatFlyText::Hurt(transform(), hurtvalue);
}

void Combat_WarNPC_DamageComponent::DoHurtByPlayerLogic(Combat_BaseRole*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_WarNPC_DamageComponent::DoHurtByItemLogic(Combat_Item*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_WarNPC_DamageComponent::DoHurtByNPCLogic(Combat_BaseNPC*, int hurtvalue) { LoseHP(hurtvalue); }

// A missing NPC counts as dead, in line with LoseHP, which then does nothing.
bool Combat_WarNPC_DamageComponent::GetIsDead() { return !baseNpc || baseNpc->IsDead(); }

void Combat_WarNPC_DamageComponent::WhenBroke() {
  if (Effect_Controller* effects = Effect_Controller::Instance())
    effects->ShowHideEffect(bigBoomEffectData, kBigBoomTime, false);
  // The sound does not depend on the effect controller and plays without one.
  CombatSound::Play("Combat_ItemBoom");
}

void Combat_WarNPC_DamageComponent::ItemReaction(Combat_BaseNPC* npc, Combat_Item* item) {
  if (item->isGlass || npc->IsDead()) return;
  const Combat_SettingDataForce& force = Combat_Setting::Setting().ForceSetting;
  // The first match wins, so an item that both strikes and explodes hurts once, as a strike. Only
  // the big blast sets the hit flag.
  if (item->ItemType == Combat_ItemType::Obs_HitUp)
    npc->HurtByItem(item, Combat_ForcePushType::Up, item->ObsForce, false);
  else if (item->Explodes(Combat_ItemBrokeEffectType::LittleBoom))
    npc->HurtByItem(item, Combat_ForcePushType::AwayTarget, force.ForceAttackHurt, false);
  else if (item->Explodes(Combat_ItemBrokeEffectType::BigBoom))
    npc->HurtByItem(item, Combat_ForcePushType::AwayTarget, force.ForceAttackHit, true);
}

void Combat_WarNPC_DamageComponent::BrokeOver() {
  Combat_Controller* world = Combat_Controller::Instance();
  // Without a controller or spawner this step removes nothing.
  if (world && world->npcController) world->npcController->DeleteNPC(baseNpc.get());
}

}  // namespace game
