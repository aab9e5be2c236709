#include "game/boot/LuaTimerTicker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"

namespace game {

ARENA_COMPONENT(LuaTimerTicker) {
  type.Base<LuaBehaviourHttp>();
  type.Field("isOpen", &LuaTimerTicker::isOpen);
}

ARENA_LUA_CLASS(LuaTimerTicker, "LuaTimerTicker") {
  cls.Static("Instance", &LuaTimerTicker::Instance)
      .Method("onece", &LuaTimerTicker::onece)
      .Method("loop", &LuaTimerTicker::loop)
      .Method("remove", &LuaTimerTicker::remove);
}

// The timer's script counts time itself, from its "update" hook.
struct ScriptTime {};
ARENA_LUA_CLASS(ScriptTime, "Time") {
  cls.Static("deltaTime", [] { return engine::Time::deltaTime(); }).Static("time", [] { return engine::Time::time(); });
}

LuaTimerTicker* LuaTimerTicker::Instance() {
  static engine::SceneSingleton<LuaTimerTicker> lookup("LuaTimerTicker");
  return lookup.Get();
}

void LuaTimerTicker::onece(float a, engine::LuaFunction b) {
  if (isOpen) Forward(oneceLua, "Once", a, b);
}
void LuaTimerTicker::loop(float a, engine::LuaFunction b) {
  if (isOpen) Forward(loopLua, "Loop", a, b);
}
void LuaTimerTicker::remove(engine::LuaFunction b) {
  if (isOpen) Forward(removeLua, "Remove", b);
}

void LuaTimerTicker::BindFunc() {
  oneceLua = Fetch("Once");
  loopLua = Fetch("Loop");
  removeLua = Fetch("Remove");
  engine::Object::DontDestroyOnLoad(gameObject());
  engine::Log::Info("LuaTimerTicker Inited");
}

}  // namespace game
