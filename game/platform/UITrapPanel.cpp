#include "game/platform/UITrapPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/script/LuaBindings.h"

namespace game {

ARENA_COMPONENT(UITrapPanel) { type.Base<LuaBehaviourHttp>(); }
ARENA_LUA_CLASS(UITrapPanel, "UITrapPanel") {
  cls.Base<LuaBehaviourHttp>().Method("Open", &UITrapPanel::Open).Method("SetShown", &UITrapPanel::SetShown);
}

void UITrapPanel::Open(engine::LuaFunction closeCallBack) { Forward(OpenLua, "Open", closeCallBack); }
void UITrapPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

}  // namespace game
