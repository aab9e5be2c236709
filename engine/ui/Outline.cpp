#include "engine/ui/Outline.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ARENA_COMPONENT(Outline) {
  type.Field("effectColor", &Outline::effectColor);
  type.Field("effectDistance", &Outline::effectDistance);
}

}  // namespace engine
