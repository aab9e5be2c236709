/*
 * Books hits on the Combat_BaseNPC that shares its object and stages the tower's end. Hits from
 * all three sources go through LoseHP, GetIsDead reads the NPC back, and WhenDead releases the
 * explosion before it gives the tower up for deletion.
 */
#include "game/combat/objects/Combat_MobaTower_DamageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/combat/core/CombatFlyText.h"
#include "game/combat/core/CombatSound.h"
#include "game/combat/core/Combat_BaseNPC.h"
#include "game/combat/effects/Effect_Controller.h"
#include "game/combat/objects/Combat_NPCController.h"
#include "game/combat/world/Combat_Controller.h"

namespace game {

ARENA_COMPONENT(Combat_MobaTower_DamageComponent) { type.Base<Combat_Base_DamageComponent>(); }

void Combat_MobaTower_DamageComponent::Init() {
  IS_OPEN_HURT_EFFECT = true;
  IS_OPEN_SHAKE = false;
  IS_OPEN_BROKE = false;
  Combat_Base_DamageComponent::Init();
  baseNpc.Reset(GetComponent<Combat_BaseNPC>());
  bigBoomEffectData = Effect_Controller::CreateSelfEffectData(transform(), "Effect_BigBoom");
}

void Combat_MobaTower_DamageComponent::LoseHP(int hurtvalue) {
  // Without an NPC a hit changes nothing and shows no number, and GetIsDead reports dead.
  if (!baseNpc) return;
  baseNpc->CurrentHP -= hurtvalue;
  CombatFlyText::Hurt(transform(), hurtvalue);
}

void Combat_MobaTower_DamageComponent::DoHurtByPlayerLogic(Combat_BaseRole*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_MobaTower_DamageComponent::DoHurtByItemLogic(Combat_Item*, int hurtvalue) { LoseHP(hurtvalue); }
void Combat_MobaTower_DamageComponent::DoHurtByNPCLogic(Combat_BaseNPC*, int hurtvalue) { LoseHP(hurtvalue); }

bool Combat_MobaTower_DamageComponent::GetIsDead() { return !baseNpc || baseNpc->IsDead(); }

void Combat_MobaTower_DamageComponent::WhenDead() {
  // The explosion outlives the tower: it leaves it, stands where the tower stood and goes
  // with its time.
  if (engine::GameObject* boom = bigBoomEffectData.effectObj.get()) {
    // This has to come before DeleteNPC below, which destroys the tower's object and whatever
    // still hangs under it.
    boom->transform()->SetParent(nullptr, true);
    boom->SetActive(true);
    engine::Object::Destroy(boom, kBigBoomTime);
  }
  CombatSound::Play("Combat_ItemBoom");
  Combat_Controller* world = Combat_Controller::Instance();
  // DeleteNPC destroys this component's own object, so it stays the last step. Without a world or
  // an NPC spawner the tower remains in place.
  if (world && world->npcController) world->npcController->DeleteNPC(baseNpc.get());
}

}  // namespace game
