#include "engine/ui/CanvasGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

ARENA_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject* go) {
  Effect e;
  for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    bool stop = false;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      e.alpha *= Mathf::Clamp01(g->alpha);
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return e;
}

}  // namespace engine
