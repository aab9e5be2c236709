#include "game/boot/COSDataManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/boot/SingleInstance.h"

namespace game {

ARENA_COMPONENT(COSDataManager) {
  type.Field("trapstpath", &COSDataManager::trapstpath);
  type.Field("GameType", &COSDataManager::GameType);
}

COSDataManager* COSDataManager::Instance() {
  static SingleInstance<COSDataManager> lookup("COSDataManager");
  return lookup.Get();
}

void COSDataManager::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

}  // namespace game
