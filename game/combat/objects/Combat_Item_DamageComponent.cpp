/*
 * Books hits on the Combat_Item that shares its object. Hits from fighters, items and NPCs all end
 * in LoseHP, and GetIsDead reads the result back from the item. Breaking is passed on: WhenBroke
 * to the item, BrokeOver to the item spawner.
 */
#include "game/combat/objects/Combat_Item_DamageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/core/CombatFlyText.h"
#include "game/combat/objects/Combat_Item.h"
#include "game/combat/objects/Combat_ItemController.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_Item_DamageComponent) { type.Base<Combat_Base_DamageComponent>(); }

void Combat_Item_DamageComponent::Init() {
  item.Reset(GetComponent<Combat_Item>());
  // The item is looked up before the base Init because its type decides the three switches.
  const bool breakable = item && item->IsBreakable();
  IS_OPEN_HURT_EFFECT = breakable;
  IS_OPEN_SHAKE = breakable;
  IS_OPEN_BROKE = breakable;
  Combat_Base_DamageComponent::Init();
}

void Combat_Item_DamageComponent::LoseHP(int hurtvalue) {
  // The hit points may fall below 0; IsDead accepts that.
  item->currentHP -= static_cast<float>(hurtvalue);
  CombatFlyText::Hurt(transform(), hurtvalue);
}

void Combat_Item_DamageComponent::DoHurtByPlayerLogic(Combat_BaseRole*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_Item_DamageComponent::DoHurtByItemLogic(Combat_Item*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_Item_DamageComponent::DoHurtByNPCLogic(Combat_BaseNPC*, int hurtvalue) { LoseHP(hurtvalue); }

// Without an item the component reports dead.
bool Combat_Item_DamageComponent::GetIsDead() { return !item || item->IsDead(); }

void Combat_Item_DamageComponent::WhenBroke() {
  if (item) item->BoomEffect();
}

void Combat_Item_DamageComponent::BrokeOver() {
  Combat_Controller* world = Combat_Controller::Instance();
  if (world && world->itemController) world->itemController->DeleteItem(item.get());
}

}  // namespace game
