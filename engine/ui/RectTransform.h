#pragma once
// The rectangle of an interface widget, placed relative to its parent's rectangle.
//
// A component beside the object's Transform. Anchors (0..1 of the parent's rectangle, min
// and max) say which part of the parent the widget follows; the pivot (0..1 of its own
// rectangle) is the point that sits at the anchored position; sizeDelta is the size added
// to the span of the anchors. Rotation and scale come from the Transform.
//
// The anchored position is what places a widget: the Transform's local x and y follow from
// it (parent size, anchors, pivot) and are written back when the layout is refreshed. Code
// that moves the Transform itself (a sliding panel setting localPosition, a floating text
// setting its world position) is honoured: the move is turned into a new anchored position.
//
// Under a screen canvas, world coordinates are screen pixels (origin bottom-left, y up):
// the root canvas sits at the screen centre with its scale factor as its scale. A world
// canvas's tree is laid out around the screen point the renderer last placed it at, while
// the canvas's own Transform stays in the 3D world.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  // The pivot's offset from the anchor reference point, in the parent's units.
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Both anchors at once, e.g. stretched over the parent: ({0, 0}, {1, 1}).
  void SetAnchors(Vector2 min, Vector2 max);

  // The widget's own rectangle in its local units, relative to its pivot.
  Rect rect() const;
  // The four corners in world space (screen pixels under a screen canvas): bottom-left,
  // top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The screen area the widget covers (the bounds of its corners), in pixels.
  Rect GetScreenRect() const;
  // From the widget's local units to screen pixels, worked out from the anchors all the
  // way up, whatever state the Transforms are in.
  Matrix4x4 LayoutMatrix() const { return ComputeLayout().toScreen; }

  // One widget's place on screen: its own rectangle (local units, relative to the pivot)
  // and the matrix from those units to screen pixels.
  struct Layout {
    Matrix4x4 toScreen;
    Rect rect;
  };
  // The layout from the root down to this widget.
  Layout ComputeLayout() const;
  // One step of a walk down the tree: this widget's layout given its parent's (null for a
  // widget without a parent widget). Walking a whole tree this way costs one step per widget.
  Layout LayoutUnder(const Layout* parent) const;
  // The rectangle alone of the same step: what the layout refresh of every frame needs.
  Rect RectUnder(const Rect* parentRect) const;
  // The screen bounds of a layout's rectangle.
  static Rect ScreenBounds(const Layout& layout);

  // The rectangle of the parent, when the parent is a widget too; null otherwise.
  RectTransform* parentRect() const;
  // The root canvas this widget draws on; null when there is none above it.
  Canvas* rootCanvas() const;
  // True for the canvas at the top of a widget tree: a screen canvas covers the whole
  // screen, a world canvas its own rectangle.
  bool isRootCanvas() const;

  // Writes the layout into the Transform (local x, y; the root canvas's screen placement),
  // first turning a move of the Transform made elsewhere into a new anchored position.
  void RefreshLayout();
  // The same for every active widget of a canvas's tree, from this widget (the one beside
  // `canvas`) down, when it is the root of a canvas; nothing otherwise. A widget whose
  // parent's rectangle, own fields and Transform are as at its last write is left as it is,
  // and so is the root of a screen canvas while its screen and canvas are.
  void RefreshCanvasTree(const Canvas& canvas);

  void OnEnable() override { RefreshLayout(); }

 private:
  // The rectangle of a widget of this size, relative to its pivot.
  Rect RectOfSize(Vector2 size) const;
  // The rectangle without a parent widget, beside the canvas GetComponent<Canvas>() finds.
  Rect RootRect(const Canvas* canvas) const;
  // The steps of RefreshCanvasTree: the root, then each level below it.
  Rect RefreshAsRoot(const Canvas& canvas, const Canvas& own);
  static void RefreshBelow(const GameObject* go, const Rect* rect);
  Rect RefreshLayoutUnder(const Rect* parentRect);
  // The point of the parent's rectangle the anchored position counts from.
  Vector2 AnchorReference(const Rect& parentRect) const;
  Vector2 ScreenCentre() const;
  // Takes a move of the Transform made elsewhere as the new anchored position.
  void Adopt();
  void WriteLayout();
  void WriteLayout(const Rect* parentRect);
  // Changes anchors, pivot or size and keeps the Transform in step, with any move made to
  // the Transform meanwhile kept.
  template <typename Apply>
  void ChangeLayout(Apply&& apply) {
    Adopt();
    apply();
    if (laidOut_) WriteLayout();
  }

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 anchoredPosition_;
  // What the layout last wrote into the Transform, to notice moves made by others.
  bool laidOut_ = false;
  Vector2 writtenLocal_;
  Vector2 writtenReference_;
  // The parent's rectangle the last write was made under (when the parent is a widget), and
  // the widget's own rectangle then. Every change of the fields writes again while laid out.
  bool writtenUnderParent_ = false;
  Rect writtenParentRect_;
  Rect writtenRect_;
  // What the last write as the root of a screen canvas was made from, and the scale it wrote.
  bool writtenAsScreenRoot_ = false;
  Vector2 writtenScreen_;
  Vector2 writtenReferenceResolution_;
  float writtenMatch_ = 0.0f;
  float writtenScale_ = 1.0f;
};

}  // namespace engine
