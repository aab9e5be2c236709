#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

ARENA_COMPONENT(RectTransform) {
  type.Property<Vector2>(
      "anchorMin", [](const RectTransform& r) { return r.anchorMin(); }, [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); });
  type.Property<Vector2>(
      "anchorMax", [](const RectTransform& r) { return r.anchorMax(); }, [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); });
  type.Property<Vector2>(
      "pivot", [](const RectTransform& r) { return r.pivot(); }, [](RectTransform& r, Vector2 v) { r.SetPivot(v); });
  type.Property<Vector2>(
      "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
  type.Property<Vector2>(
      "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

Vector2 RectTransform::anchoredPosition() const {
  if (laidOut_) {
    Vector2 local = XY(transform()->localPosition());
    if (local != writtenLocal_) return local - writtenReference_;
  }
  return anchoredPosition_;
}

void RectTransform::Adopt() {
  anchoredPosition_ = anchoredPosition();
  if (laidOut_) writtenLocal_ = XY(transform()->localPosition());
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Adopt();
  anchorMin_ = v;
  if (laidOut_) WriteLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Adopt();
  anchorMax_ = v;
  if (laidOut_) WriteLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Adopt();
  anchorMin_ = min;
  anchorMax_ = max;
  if (laidOut_) WriteLayout();
}
void RectTransform::SetPivot(Vector2 v) {
  Adopt();
  pivot_ = v;
  if (laidOut_) WriteLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Adopt();
  sizeDelta_ = v;
  if (laidOut_) WriteLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  if (laidOut_) WriteLayout();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::isRootCanvas() const {
  return gameObject() && gameObject()->GetComponent<Canvas>() && !parentRect();
}

Canvas* RectTransform::rootCanvas() const {
  const RectTransform* r = this;
  while (RectTransform* p = r->parentRect()) r = p;
  return r->isRootCanvas() ? r->gameObject()->GetComponent<Canvas>() : nullptr;
}

Vector2 RectTransform::Size() const {
  if (gameObject()) {
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && !parentRect()) return c->screenSize() / c->scaleFactor();
  }
  if (RectTransform* p = parentRect()) return Mul(p->Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return sizeDelta_;
}

Rect RectTransform::rect() const {
  Vector2 size = Size();
  Vector2 min = -Mul(pivot_, size);
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return Vector2::zero();
  Rect pr = p->rect();
  return pr.min() + Mul(pr.size(), anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
}

Vector3 RectTransform::LayoutLocalPosition() const {
  if (isRootCanvas()) {
    Canvas* c = gameObject()->GetComponent<Canvas>();
    Vector2 screen = c->screenSize();
    return {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  }
  Vector2 p = AnchorReference() + anchoredPosition();
  return {p.x, p.y, transform()->localPosition().z};
}

Matrix4x4 RectTransform::LayoutMatrix() const {
  if (isRootCanvas()) {
    float s = gameObject()->GetComponent<Canvas>()->scaleFactor();
    return Matrix4x4::TRS(LayoutLocalPosition(), Quaternion::identity(), {s, s, s});
  }
  if (RectTransform* p = parentRect()) {
    Transform* t = transform();
    return p->LayoutMatrix() * Matrix4x4::TRS(LayoutLocalPosition(), t->localRotation(), t->localScale());
  }
  return transform()->localToWorldMatrix();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Matrix4x4 m = LayoutMatrix();
  return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
          m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::GetScreenRect() const {
  auto corners = GetWorldCorners();
  Vector2 min = XY(corners[0]), max = min;
  for (const Vector3& c : corners) {
    min = {std::min(min.x, c.x), std::min(min.y, c.y)};
    max = {std::max(max.x, c.x), std::max(max.y, c.y)};
  }
  return Rect::MinMax(min, max);
}

void RectTransform::WriteLayout() {
  Transform* t = transform();
  if (isRootCanvas()) {
    float s = gameObject()->GetComponent<Canvas>()->scaleFactor();
    t->SetLocalPosition(LayoutLocalPosition());
    t->SetLocalScale({s, s, s});
    writtenReference_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
  } else {
    writtenReference_ = AnchorReference();
    Vector2 local = writtenReference_ + anchoredPosition_;
    t->SetLocalPosition({local.x, local.y, t->localPosition().z});
  }
  writtenLocal_ = XY(t->localPosition());
  laidOut_ = true;
}

void RectTransform::RefreshLayout() {
  Adopt();
  WriteLayout();
}

}  // namespace engine
