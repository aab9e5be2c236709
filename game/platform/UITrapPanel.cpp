#include "game/platform/UITrapPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/GameSceneManager.h"

namespace game {

ARENA_COMPONENT(UITrapPanel) { type.Base<LuaBehaviourHttp>(); }
ARENA_LUA_CLASS(UITrapPanel, "UITrapPanel") {
  cls.Method("Open", &UITrapPanel::Open).Method("SetShown", &UITrapPanel::SetShown).Static("Find", &UITrapPanel::Find);
}

void UITrapPanel::Open(engine::LuaFunction closeCallBack) { Forward(OpenLua, "Open", closeCallBack); }
void UITrapPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

UITrapPanel* UITrapPanel::Find(const std::string& name) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  engine::Transform* child = canvas ? canvas->transform()->Find(name) : nullptr;
  return child ? child->gameObject()->GetComponent<UITrapPanel>() : nullptr;
}

namespace {
// The trap panels' scripts are bound after every load of "Start".
[[maybe_unused]] const bool kBoundOnStart =
    (GameSceneManager::WhenLoaded("Start")->AddLasting([] { UITrapPanel::BindAll(); }), true);
}  // namespace

void UITrapPanel::BindAll() {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (!canvas) return;
  for (UITrapPanel* panel : canvas->GetComponentsInChildren<UITrapPanel>(true)) panel->Init();
}

}  // namespace game
