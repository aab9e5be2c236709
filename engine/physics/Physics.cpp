/*
 * Gives game code static access to physics by forwarding to the PhysicsWorld service of the
 * current Application.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looked up on each call, so no pointer to one Application's world is kept for the next.
PhysicsWorld& CurrentWorld() { return Application::Current().GetOrAddService<PhysicsWorld>(); }
}  // namespace

// Read from the collider when asked, not stored at the hit, so the collider must still exist; null
// after a miss or for a static collider.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hitInfo,
                      QueryTriggerInteraction triggers) {
  return CurrentWorld().Raycast(origin, direction, maxDistance, layerMask, hitInfo, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  CurrentWorld().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return CurrentWorld().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() { return CurrentWorld().gravity(); }
void Physics::SetGravity(Vector3 g) { CurrentWorld().SetGravity(g); }

}  // namespace engine
