#pragma once
// A trap panel: a script-bound panel that the scripts open with a close callback; what it
// shows and when it opens is the script's.
#include "engine/script/LuaValue.h"
#include "game/boot/LuaBehaviourHttp.h"

namespace game {

class UITrapPanel : public LuaBehaviourHttp {
 public:
  engine::LuaFunction OpenLua;
  // Asks the script to show the panel; it runs closeCallBack when the player closes it.
  void Open(engine::LuaFunction closeCallBack);
  // For the script: shows or hides the panel's object.
  void SetShown(bool shown);

 protected:
  void BindFunc() override { OpenLua = Fetch("Open"); }
  void OffFunc() override { OpenLua = {}; }
};

}  // namespace game
