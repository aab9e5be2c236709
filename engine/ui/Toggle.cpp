#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

ARENA_COMPONENT(Toggle) {
  type.Base<Selectable>();
  type.Property<bool>(
      "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); });
  type.Field("graphic", &Toggle::graphic);
  type.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

bool Toggle::Click() {
  if (!IsOperable()) return false;
  SetIsOn(!isOn_);
  return true;
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
