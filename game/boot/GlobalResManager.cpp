/*
 * Exposes the shared picture lists as scene fields and finds the component on "Main" through one
 * lookup object kept for the process.
 */
#include "game/boot/GlobalResManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"

namespace game {

ARENA_COMPONENT(GlobalResManager) {
  type.Field("RoleHeadSprites", &GlobalResManager::RoleHeadSprites);
  type.Field("HeadColorSprites", &GlobalResManager::HeadColorSprites);
}

GlobalResManager* GlobalResManager::Instance() {
  static engine::SceneSingleton<GlobalResManager> lookup("Main");
  return lookup.Get();
}

}  // namespace game
