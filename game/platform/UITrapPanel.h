#pragma once
// A trap panel: a script-bound panel that the scripts open with a close callback; what it
// shows and when it opens is the script's. The start scene carries "Trap1" to "Trap3" under
// its "Canvas", hidden until opened.
#include <string>

#include "engine/script/Lua.h"
#include "game/boot/LuaBehaviourHttp.h"

namespace game {

class UITrapPanel : public LuaBehaviourHttp {
 public:
  engine::LuaFunction OpenLua;
  // Asks the script to show the panel; it runs closeCallBack when the player closes it.
  void Open(engine::LuaFunction closeCallBack);
  // For the script: shows or hides the panel's object.
  void SetShown(bool shown);

  // The trap panel on the direct child `name` of "Canvas", hidden or not; null when none.
  static UITrapPanel* Find(const std::string& name);
  // Binds the script of every trap panel under "Canvas" (run after each load of the start scene).
  static void BindAll();

 protected:
  void BindFunc() override { OpenLua = Fetch("Open"); }
  void OffFunc() override { OpenLua = {}; }
};

}  // namespace game
