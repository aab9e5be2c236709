#include "engine/ui/Graphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ARENA_COMPONENT(Graphic) {
  type.Field("color", &Graphic::color);
  type.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rootCanvas() : nullptr;
}

Rect Graphic::GetScreenRect() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->GetScreenRect() : Rect();
}

float Graphic::EffectiveAlpha() const { return Mathf::Clamp01(color.a) * CanvasGroup::Of(gameObject()).alpha; }

namespace {
bool OnCanvas(const Graphic& g) {
  Canvas* c = g.canvas();
  return c && c->isActiveAndEnabled();
}
}  // namespace

bool Graphic::IsDrawnWith(const CanvasGroup::Effect& groups) const {
  return isActiveAndEnabled() && Mathf::Clamp01(color.a) * groups.alpha > 0.0f;
}

bool Graphic::IsRaycastableWith(const CanvasGroup::Effect& groups) const {
  return raycastTarget && isActiveAndEnabled() && groups.blocksRaycasts && groups.alpha > 0.0f;
}

bool Graphic::IsDrawn() const { return OnCanvas(*this) && IsDrawnWith(CanvasGroup::Of(gameObject())); }

bool Graphic::IsRaycastable() const { return OnCanvas(*this) && IsRaycastableWith(CanvasGroup::Of(gameObject())); }

}  // namespace engine
