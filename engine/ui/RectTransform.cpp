#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
std::array<Vector3, 4> CornersOf(const RectTransform::Layout& l) {
  const Rect& r = l.rect;
  const Matrix4x4& m = l.toScreen;
  return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
          m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}
}  // namespace

ARENA_COMPONENT(RectTransform) {
  type.Property<Vector2>(
      "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); });
  type.Property<Vector2>(
      "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); });
  type.Property<Vector2>(
      "pivot", [](const RectTransform& r) { return r.pivot(); }, [](RectTransform& r, Vector2 v) { r.SetPivot(v); });
  type.Property<Vector2>(
      "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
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
  ChangeLayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  ChangeLayout([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  ChangeLayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vector2 v) {
  ChangeLayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
  ChangeLayout([&] { sizeDelta_ = v; });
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

Vector2 RectTransform::ScreenCentre() const {
  Vector2 screen = gameObject()->GetComponent<Canvas>()->screenSize();
  return screen * 0.5f;
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  return parentRect.min() + Mul(parentRect.size(), anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
}

Rect RectTransform::RectOfSize(Vector2 size) const {
  const Vector2 min = -Mul(pivot_, size);
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::RootRect(const Canvas* canvas) const {
  // A screen canvas covers the screen, scaled to the reference resolution; a world canvas
  // and a widget without a parent widget keep their own size.
  if (canvas && !canvas->isWorldSpace()) return RectOfSize(canvas->screenSize() / canvas->scaleFactor());
  return RectOfSize(sizeDelta_);
}

Rect RectTransform::RectUnder(const Rect* parentRect) const {
  if (parentRect) return RectOfSize(Mul(parentRect->size(), anchorMax_ - anchorMin_) + sizeDelta_);
  return RootRect(gameObject()->GetComponent<Canvas>());
}

RectTransform::Layout RectTransform::LayoutUnder(const Layout* parent) const {
  Layout out;
  Transform* t = transform();
  if (parent) {
    Vector2 local = AnchorReference(parent->rect) + anchoredPosition();
    out.toScreen = parent->toScreen *
                   Matrix4x4::TRS({local.x, local.y, t->localPosition().z}, t->localRotation(), t->localScale());
  } else if (Canvas* c = gameObject()->GetComponent<Canvas>()) {
    float s = c->scaleFactor();
    // A world canvas stands with its pivot on the point the view shows it at; a screen canvas
    // at the screen's centre.
    Vector2 at = c->isWorldSpace() ? c->worldScreenPoint() : ScreenCentre();
    out.toScreen = Matrix4x4::TRS({at.x, at.y, 0}, Quaternion::identity(), {s, s, s});
  } else {
    out.toScreen = t->localToWorldMatrix();
  }
  out.rect = RectUnder(parent ? &parent->rect : nullptr);
  return out;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  RectTransform* p = parentRect();
  if (!p) return LayoutUnder(nullptr);
  Layout parent = p->ComputeLayout();
  return LayoutUnder(&parent);
}

Rect RectTransform::rect() const {
  RectTransform* p = parentRect();
  if (!p) return RectUnder(nullptr);
  const Rect parent = p->rect();
  return RectUnder(&parent);
}

Rect RectTransform::ScreenBounds(const Layout& layout) {
  auto corners = CornersOf(layout);
  Vector2 min = XY(corners[0]), max = min;
  for (const Vector3& c : corners) {
    min = {std::min(min.x, c.x), std::min(min.y, c.y)};
    max = {std::max(max.x, c.x), std::max(max.y, c.y)};
  }
  return Rect::MinMax(min, max);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const { return CornersOf(ComputeLayout()); }

Rect RectTransform::GetScreenRect() const { return ScreenBounds(ComputeLayout()); }

void RectTransform::WriteLayout() {
  RectTransform* p = parentRect();
  Rect parentRect = p ? p->rect() : Rect();
  WriteLayout(p ? &parentRect : nullptr);
}

void RectTransform::WriteLayout(const Rect* parentRect) {
  Transform* t = transform();
  Canvas* canvas = parentRect ? nullptr : gameObject()->GetComponent<Canvas>();
  if (canvas && !this->parentRect()) {
    // Where a world canvas stands is the game's business: its Transform is left alone.
    if (canvas->isWorldSpace()) {
      laidOut_ = false;
      return;
    }
    float s = canvas->scaleFactor();
    Vector2 centre = ScreenCentre();
    t->SetLocalPosition({centre.x, centre.y, 0});
    t->SetLocalScale({s, s, s});
    writtenReference_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    writtenAsScreenRoot_ = true;
    writtenScreen_ = canvas->screenSize();
    writtenReferenceResolution_ = canvas->referenceResolution;
    writtenMatch_ = canvas->matchWidthOrHeight;
    writtenScale_ = s;
  } else {
    writtenReference_ = parentRect ? AnchorReference(*parentRect) : Vector2::zero();
    Vector2 local = writtenReference_ + anchoredPosition_;
    t->SetLocalPosition({local.x, local.y, t->localPosition().z});
    writtenAsScreenRoot_ = false;
  }
  writtenLocal_ = XY(t->localPosition());
  laidOut_ = true;
  writtenUnderParent_ = parentRect != nullptr;
  if (parentRect) writtenParentRect_ = *parentRect;
  writtenRect_ = RectUnder(parentRect);
}

void RectTransform::RefreshLayout() {
  Adopt();
  WriteLayout();
}

void RectTransform::RefreshCanvasTree(const Canvas& canvas) {
  const Canvas* own = gameObject()->GetComponent<Canvas>();
  if (!own || parentRect()) return;
  const Rect mine = RefreshAsRoot(canvas, *own);
  RefreshBelow(gameObject(), &mine);
}

Rect RectTransform::RefreshAsRoot(const Canvas& canvas, const Canvas& own) {
  // Where a world canvas stands is the game's business (as in WriteLayout): only its own size
  // counts.
  if (canvas.isWorldSpace()) {
    if (laidOut_) Adopt();
    laidOut_ = false;
    return RootRect(&own);
  }
  // A screen canvas's root is placed from its screen and canvas alone: while those and its
  // Transform are as at the last write, another write would change nothing.
  const Transform* t = transform();
  if (laidOut_ && writtenAsScreenRoot_ && !own.isWorldSpace() && own.screenSize() == writtenScreen_ &&
      own.referenceResolution == writtenReferenceResolution_ && own.matchWidthOrHeight == writtenMatch_ &&
      t->localPosition() == Vector3(writtenLocal_.x, writtenLocal_.y, 0) &&
      t->localScale() == Vector3(writtenScale_, writtenScale_, writtenScale_))
    return writtenRect_;
  return RefreshLayoutUnder(nullptr);
}

void RectTransform::RefreshBelow(const GameObject* go, const Rect* rect) {
  // Each level in one loop, going down only where there are children: most widgets are leaves.
  for (Transform* child : go->transform()->children()) {
    GameObject* c = child->gameObject();
    if (!c->activeInHierarchy()) continue;
    RectTransform* rt = c->GetComponent<RectTransform>();
    if (!rt) {
      if (!child->children().empty()) RefreshBelow(c, nullptr);
      continue;
    }
    const Rect mine = rt->RefreshLayoutUnder(rect);
    if (!child->children().empty()) RefreshBelow(c, &mine);
  }
}

Rect RectTransform::RefreshLayoutUnder(const Rect* parentRect) {
  if (laidOut_ && parentRect && writtenUnderParent_ && *parentRect == writtenParentRect_ &&
      XY(transform()->localPosition()) == writtenLocal_)
    return writtenRect_;
  Adopt();
  WriteLayout(parentRect);
  return laidOut_ ? writtenRect_ : RectUnder(parentRect);
}

}  // namespace engine
