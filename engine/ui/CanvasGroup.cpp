#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

ARENA_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::Combine(const Effect& parent, const GameObject* go) {
  Effect own;
  bool ignoreParent = false;
  for (const auto& c : go->components()) {
    // An exact type check: the walk visits every widget, and the type is final.
    if (c.get() == go->transform() || typeid(*c) != typeid(CanvasGroup)) continue;
    auto* g = static_cast<const CanvasGroup*>(c.get());
    if (!g->enabled() || g->IsDestroyPending()) continue;
    own.alpha *= Mathf::Clamp01(g->alpha);
    own.interactable = own.interactable && g->interactable;
    own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
    ignoreParent = ignoreParent || g->ignoreParentGroups;
  }
  if (ignoreParent) return own;
  return {parent.alpha * own.alpha, parent.interactable && own.interactable,
          parent.blocksRaycasts && own.blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject* go) {
  Transform* parent = go->transform()->parent();
  return Combine(parent ? Of(parent->gameObject()) : Effect{}, go);
}

}  // namespace engine
