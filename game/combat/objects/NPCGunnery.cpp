#include "game/combat/objects/NPCGunnery.h"

#include "engine/math/Quaternion.h"
#include "game/combat/core/Combat_BaseOBJ.h"
#include "game/combat/objects/Combat_BulletController.h"

namespace game {

void NPCGunnery::Turn(engine::Transform* part, engine::Vector3 direction, float factor) {
  if (!part || direction.sqrMagnitude() == 0) return;
  part->SetRotation(engine::Quaternion::Lerp(part->rotation(), engine::Quaternion::LookRotation(direction), factor));
}

void NPCGunnery::Fire(const SelfEffectData& flash, const engine::Transform* bulletPos, Combat_BaseOBJ* shooter) {
  const engine::Transform* muzzle = bulletPos ? bulletPos : shooter->transform();
  Combat_BulletController::Shot(flash, 0, muzzle->position() + muzzle->forward() * kMuzzleLead, muzzle->eulerAngles(),
                                BulletBelongType::NPC, shooter, false, -1);
}

}  // namespace game
