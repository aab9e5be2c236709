#pragma once
// The script timer: "Once", "Loop" and "Remove" of its script keep the timings; the native
// side only forwards, and only while the timer is open.
#include "engine/script/Lua.h"
#include "game/boot/LuaBehaviourHttp.h"

namespace game {

class LuaTimerTicker : public LuaBehaviourHttp {
 public:
  // The ticker on the scene object "LuaTimerTicker", or null.
  static LuaTimerTicker* Instance();

  engine::LuaFunction oneceLua;
  engine::LuaFunction loopLua;
  engine::LuaFunction removeLua;
  bool isOpen = true;

  // Runs b once after a seconds.
  void onece(float a, engine::LuaFunction b);
  // Runs b every a seconds.
  void loop(float a, engine::LuaFunction b);
  // Cancels b.
  void remove(engine::LuaFunction b);

 protected:
  void BindFunc() override;
};

}  // namespace game
