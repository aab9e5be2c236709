#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

ARENA_COMPONENT(Selectable) { type.Field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Of(gameObject()).interactable; }

Graphic* Selectable::targetGraphic() const { return GetComponent<Graphic>(); }

}  // namespace engine
