#include "game/ui/common/UIIOMessagePanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/common/PanelInstance.h"

namespace game {

ARENA_COMPONENT(UIIOMessagePanel) {
  type.Field("tagetScale", &UIIOMessagePanel::tagetScale);
  type.Field("speed", &UIIOMessagePanel::speed);
  type.Field("waitTime", &UIIOMessagePanel::waitTime);
  type.Field("minvalue", &UIIOMessagePanel::minvalue);
  type.Field("maxvalue", &UIIOMessagePanel::maxvalue);
}

namespace {
PanelInstance<UIIOMessagePanel>& Lookup() {
  static PanelInstance<UIIOMessagePanel> lookup("IOMessagePanel");
  return lookup;
}
}  // namespace

UIIOMessagePanel* UIIOMessagePanel::Instance() { return Lookup().Get(); }

void UIIOMessagePanel::ShowMessage(TypeMessage tm, int value, const std::string& rolename) {
  gameObject()->SetActive(true);
  tagetScale = 1;
  lastKind = tm;
  lastValue = value;
  lastText = rolename;
}

void UIIOMessagePanel::FixedUpdate() {
  float step = engine::Time::fixedDeltaTime();
  if (waitTimer > 0) {
    waitTimer -= step;
    return;
  }
  engine::Transform* t = transform();
  if (tagetScale == 1) {
    engine::Vector3 s = t->localScale() + engine::Vector3::one() * (speed * step);
    t->SetLocalScale(s);
    if (s.x >= maxvalue) {
      t->SetLocalScale(engine::Vector3::one() * maxvalue);
      tagetScale = 0;
      waitTimer = waitTime;
    }
  }
  if (tagetScale == 0) {
    engine::Vector3 s = t->localScale() - engine::Vector3::one() * (speed * step);
    t->SetLocalScale(s);
    if (s.x <= minvalue) {
      t->SetLocalScale(engine::Vector3::one() * minvalue);
      tagetScale = -1;
      gameObject()->SetActive(false);
    }
  }
}

}  // namespace game
