#pragma once
// A pointer source driven by a test or a tool: touches queued now are played in the next
// frame's input phase, in the order they were queued.
//
//   ScriptedInputSource input(app);               // adds itself to the event system
//   input.Click("Canvas/StartPanel/btnStart");    // down and up at the widget's centre
//   input.PressStick("Canvas/IOGamePanel/Joy", {1, 0});
//   app.Step();
//
// It adds itself to the application's event system and leaves it when destroyed, so it must
// not outlive the application.
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

class ScriptedInputSource : public PointerInputSource {
 public:
  explicit ScriptedInputSource(Application& app);
  ~ScriptedInputSource() override;
  ScriptedInputSource(const ScriptedInputSource&) = delete;
  ScriptedInputSource& operator=(const ScriptedInputSource&) = delete;

  // A tap at the centre of the active object at `path` ("Canvas/StartPanel/btnStart"), which
  // must be a widget. Whatever is on top there gets it, as a finger's tap would. False, with
  // a warning in the log, when there is no such active widget.
  bool Click(std::string_view path, int pointerId = 0);
  // A tap at a screen point (pixels, origin bottom-left).
  void ClickAt(Vector2 screenPoint, int pointerId = 0);
  void Press(Vector2 screenPoint, int pointerId = 0);
  void MoveTo(Vector2 screenPoint, int pointerId = 0);
  // Lifts the pointer where it last was.
  void Release(int pointerId = 0);

  // Puts a finger on the stick at `path` deflected by `deflection` stick radii from its
  // centre ({0, 0} is the centre), drags it to a new deflection, lets it go.
  bool PressStick(std::string_view path, Vector2 deflection, int pointerId = 0);
  bool DragStick(std::string_view path, Vector2 deflection, int pointerId = 0);
  void ReleaseStick(int pointerId = 0) { Release(pointerId); }

  bool hasPending() const { return !queue_.empty(); }
  void Poll(EventSystem& events) override;

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    int pointerId;
    Vector2 position;
  };
  RectTransform* FindWidget(std::string_view path) const;
  bool StickPoint(std::string_view path, Vector2 deflection, Vector2& out) const;
  Vector2 LastPosition(int pointerId) const;

  EventSystem& events_;
  std::vector<Queued> queue_;
  std::vector<std::pair<int, Vector2>> last_;
};

}  // namespace engine
