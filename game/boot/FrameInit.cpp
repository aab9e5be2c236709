#include "game/boot/FrameInit.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/boot/SingleInstance.h"

namespace game {

ARENA_COMPONENT(FrameInit) { type.Field("PlatformType", &FrameInit::PlatformType); }

bool FrameInit::isQuit = false;
std::string FrameInit::ServerPath;

namespace {
SingleInstance<FrameInit>& Lookup() {
  static SingleInstance<FrameInit> lookup("Main");
  return lookup;
}
}  // namespace

FrameInit* FrameInit::Instance() {
  if (isQuit) return Lookup().Cached();
  return Lookup().Get();
}

void FrameInit::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void FrameInit::OnApplicationQuit() { isQuit = true; }

}  // namespace game
