#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

ARENA_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Every group that exists, kept by the groups themselves from construction to destruction:
// the buttons ask for their groups on every frame, and the few groups of a screen are far
// fewer to look through than every component of every object above a button.
// Never freed, so that a group destroyed while the program ends still finds it.
std::vector<const CanvasGroup*>& Existing() {
  static auto* groups = new std::vector<const CanvasGroup*>();
  return *groups;
}
}  // namespace

CanvasGroup::CanvasGroup() { Existing().push_back(this); }

CanvasGroup::~CanvasGroup() { std::erase(Existing(), this); }

bool CanvasGroup::AnyOn(const GameObject* go) {
  for (const CanvasGroup* g : Existing())
    if (g->gameObject() == go) return true;
  return false;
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
  if (Existing().empty()) return {};
  Transform* parent = go->transform()->parent();
  const Effect above = parent ? Of(parent->gameObject()) : Effect{};
  // An object without a group hands on what is above it unchanged, as Combine would.
  return AnyOn(go) ? Combine(above, go) : above;
}

}  // namespace engine
