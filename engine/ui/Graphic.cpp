#include "engine/ui/Graphic.h"

#include "engine/assets/ComponentRegistry.h"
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

bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled()) return false;
  Canvas* c = canvas();
  return c && c->isActiveAndEnabled() && EffectiveAlpha() > 0.0f;
}

bool Graphic::IsRaycastable() const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return false;
  CanvasGroup::Effect e = CanvasGroup::Of(gameObject());
  return e.blocksRaycasts && e.alpha > 0.0f;
}

}  // namespace engine
