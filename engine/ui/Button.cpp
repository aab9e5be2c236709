#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

ARENA_COMPONENT(Button) {
  type.Base<Selectable>();
  type.Field("onClick", &Button::onClick);
  type.Field("key", &Button::key);
}

bool Button::Click() {
  if (!IsOperable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
