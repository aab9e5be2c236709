#pragma once
// Turns pointers into widget events, and knows the screen the interface is laid out on.
//
// Screen coordinates are pixels with the origin at the bottom-left of the screen, y up,
// everywhere in the interface: pointer positions, screen rectangles, canvas placement.
// Headless runs keep 1280 x 720 unless a test or the window sets another size.
//
// A pointer that goes down lands on the topmost graphic that takes touches there (canvases
// by sorting order, inside a canvas later objects in the hierarchy draw over earlier ones);
// the nearest button, toggle or stick at or above that graphic gets it. A graphic that takes
// touches but has no widget above it still stops the touch from reaching what lies below.
// A click is a down and an up on the same widget; a stick follows the pointer that went
// down on it until it comes up. Several pointers (fingers) are followed independently.
// Touches go to screen canvases only: what a world canvas shows over the scene takes none.
//
// Input reaches it two ways: pointer sources polled in the frame's input phase (the window,
// the scripted source of tests), or the entry points PointerDown/Move/Up called directly.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Rect.h"

namespace engine {

class Application;
class Button;
class Canvas;
class Component;
class EventSystem;
class Graphic;

// A feed of pointer input, polled once per frame in the input phase; it calls the event
// system's PointerDown/PointerMove/PointerUp for what happened since the last poll.
class PointerInputSource {
 public:
  virtual ~PointerInputSource() = default;
  virtual void Poll(EventSystem& events) = 0;
};

class EventSystem final : public EngineService {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  explicit EventSystem(Application& app);
  ~EventSystem() override;

  // The current Application's event system, made on first use.
  static EventSystem& Current();

  // The screen the interface is laid out on, in pixels; sizes below one are kept at one.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Sources are polled in the order they were added; the event system does not own them.
  void AddInputSource(PointerInputSource* source);
  void RemoveInputSource(PointerInputSource* source);

  // Pointer entry points; pointerId tells fingers apart (the mouse is 0).
  void PointerDown(int pointerId, Vector2 screenPoint);
  void PointerMove(int pointerId, Vector2 screenPoint);
  void PointerUp(int pointerId, Vector2 screenPoint);
  // Lets go of every pointer that is down, as when the window loses focus.
  void ReleaseAllPointers();
  bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

  // The topmost graphic taking touches at the point; null when none does.
  Graphic* Raycast(Vector2 screenPoint) const;
  // The widget a touch at the point would go to (button, toggle, stick); null when none.
  Component* TargetAt(Vector2 screenPoint) const;

  // Every graphic of the screen canvases drawn this frame, bottom first: the order to draw
  // them in.
  std::vector<Graphic*> CollectDrawnGraphics() const;
  // The same, with what the walk worked out on the way: the screen rectangle in pixels and
  // the alpha after the canvas groups (colour alpha included).
  struct DrawnGraphic {
    Graphic* graphic;
    Rect screenRect;
    float alpha;
  };
  std::vector<DrawnGraphic> CollectDrawList() const;
  // The same for the tree of one root canvas (a world canvas, which the lists above leave
  // out); empty when the canvas is not enabled.
  std::vector<DrawnGraphic> CollectDrawList(Canvas& root) const;
  // The enabled root screen canvases in drawing order: what is drawn and touched.
  std::vector<Canvas*> RootCanvases() const;
  // The enabled root world canvases, in the order they were enabled; the renderer orders
  // them by distance. Touches pass through them.
  std::vector<Canvas*> WorldCanvases() const;
  // The buttons a desktop key presses (Button::key set) that a finger could press now: shown,
  // operable, and the widget a touch at their centre would go to, so that a panel drawn over
  // one hides it from its key too. In drawing order, topmost last.
  std::vector<Button*> KeyedButtons() const;
  // The screen rectangles of the widgets a finger operates (buttons, toggles, sticks) that
  // are shown on the screen canvases.
  std::vector<Rect> WidgetRects() const;
  // Writes every widget's layout into its Transform (the input phase does this each frame;
  // the renderer may call it again after the frame's updates).
  void RefreshLayout();

  void ReadInput() override;

 private:
  friend class Canvas;
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  template <typename OnGraphic>
  static void WalkCanvas(Canvas& canvas, OnGraphic&& onGraphic);
  template <typename OnGraphic>
  void WalkCanvases(OnGraphic&& onGraphic) const;
  static Component* TargetFor(Graphic* hit);

  struct Press {
    ObjectRef<Component> target;
    Vector2 pressPosition;
    Vector2 lastPosition;
  };

  Application& app_;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  std::vector<PointerInputSource*> sources_;
  std::vector<ObjectRef<Canvas>> canvases_;
  std::map<int, Press> pointers_;
};

}  // namespace engine
