#include "game/boot/GlobalResManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/boot/SingleInstance.h"

namespace game {

ARENA_COMPONENT(GlobalResManager) {
  type.Field("RoleHeadSprites", &GlobalResManager::RoleHeadSprites);
  type.Field("HeadColorSprites", &GlobalResManager::HeadColorSprites);
}

GlobalResManager* GlobalResManager::Instance() {
  static SingleInstance<GlobalResManager> lookup("Main");
  return lookup.Get();
}

}  // namespace game
