#pragma once
// Keyboard and mouse for people at a desktop, as the game reads them: named virtual buttons
// ("Attack", "Jump", ...) and axes ("Horizontal", "Vertical", "CameraTurn") over the keys.
// The left mouse button is a finger on the interface (pointer 0 of its event system), and
// the movement keys hold a second finger (pointer 1) on the on-screen stick, so the stick
// and its virtual axes move just as they do under a thumb. A key also presses the buttons
// that name its virtual button (Button::key), as a finger would. The fingers of a touch
// screen (a phone's browser) are pointers of their own from kFirstTouchPointer on. The window
// feeds the entry points below; headless tests feed them the same way.
//
// The key help says what the keys do on the screen as it is: the stick's keys while a stick
// is shown, the keys of the buttons they could press, and the virtual buttons and axes the
// game asked about during this frame (a game asks only while the key means something).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/math/Vector2.h"

namespace engine {

class Application;

enum class Key { W, A, S, D, Up, Down, Left, Right, J, K, L, Space, Q, E, Escape, Count };
enum class TouchPhase { Began, Moved, Ended };

// The key of a name as the desktop controls call them ("W", "Up", "Space", "Escape", ...);
// Key::Count when there is none.
Key KeyNamed(std::string_view name);
const char* KeyName(Key key);

// One thing the window told the input: a key or a mouse button went down or up, the cursor
// moved (window pixels, origin top-left), everything held was let go (focus lost), the screen
// took a new size (the interface lays itself out again), or a finger of a touch screen began,
// moved or ended at a place (the same pixels as the cursor).
struct InputEvent {
  enum class Kind : unsigned char { Key, Cursor, Mouse, ReleaseAll, Screen, Touch };
  Kind kind = Kind::Key;
  int code = 0;  // the Key, the mouse button or the finger
  bool pressed = false;
  Vector2 position;
  int width = 0, height = 0;  // of the screen
  TouchPhase phase = TouchPhase::Began;
  bool operator==(const InputEvent&) const = default;
};

// Sees the events of each input phase before they take effect, and may change them: a
// recording notes them, a replay puts its own in their place.
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void OnInputPhase(std::vector<InputEvent>& events) = 0;
};

class InputService final : public EngineService {
 public:
  explicit InputService(Application& app);

  // Entry points of the window. Events queue up and take effect at the next input phase of
  // the frame, so a press and release within one frame still reads as a press.
  void OnKey(Key key, bool pressed);
  // Window pixels with the origin at the top-left, as desktop windows count them.
  void OnCursorMoved(float x, float y);
  void OnMouseButton(int button, bool pressed);
  // The screen's new size in pixels: the interface lays itself out on it from the next frame.
  void OnScreenResized(int width, int height);
  // A finger of a touch screen, each followed on its own (the stick, the camera stick and
  // attack at once); the same pixels as the cursor. It reaches the interface as pointer
  // kFirstTouchPointer + finger.
  void OnTouch(int finger, TouchPhase phase, float x, float y);
  // Focus went elsewhere: whatever is held is let go.
  void ReleaseAll();

  void ReadInput() override;

  // The tap every input phase goes through; null for none. The tap outlives its use.
  void SetTap(InputTap* tap) { tap_ = tap; }
  InputTap* tap() const { return tap_; }
  // The events that take an input with nothing held to what is held now: the screen's size,
  // the cursor to where it is, then every held key and mouse button down.
  std::vector<InputEvent> HeldAsEvents() const;

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  // Virtual buttons: held, pressed this frame, released this frame. An unknown name reads
  // as never pressed and is reported once in the log.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // -1, 0 or 1 from the keys of the axis.
  float GetAxisRaw(std::string_view name) const;

  // Left mouse button (0), right (1), middle (2).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Screen pixels, origin bottom-left.
  Vector2 mousePosition() const { return mousePosition_; }

  // The pointer ids the desktop uses on the interface.
  static constexpr int kMousePointer = 0;
  static constexpr int kKeyboardStickPointer = 1;
  static constexpr int kFirstTouchPointer = 16;

  // The keys that do something on this frame's screen, one line for a corner of it; empty
  // when none does.
  std::string KeyHelpLine() const;
  // The names of the virtual buttons and axes.
  static std::vector<std::string> ButtonNames();
  static std::vector<std::string> AxisNames();

 private:
  const struct ButtonBinding* FindButton(std::string_view name) const;
  float AxisValue(const struct AxisBinding& axis) const;
  // Presses the keyed buttons whose keys went down this frame.
  void PressKeyedButtons();
  void ApplyKey(int key, bool pressed);
  void ApplyMouse(int button, bool pressed);
  void UpdateKeyboardStick();
  bool ReportUnknown(std::string_view name) const;

  Application& app_;
  std::vector<InputEvent> queue_;
  InputTap* tap_ = nullptr;
  // Where the window last put the cursor, in its own pixels.
  Vector2 windowCursor_;
  static constexpr int kKeys = static_cast<int>(Key::Count);
  static constexpr int kMouseButtons = 3;
  bool held_[kKeys] = {};
  bool down_[kKeys] = {};
  bool up_[kKeys] = {};
  bool mouseHeld_[kMouseButtons] = {};
  bool mouseDown_[kMouseButtons] = {};
  bool mouseUp_[kMouseButtons] = {};
  Vector2 mousePosition_;
  // The keyboard's finger on the stick.
  bool stickHeld_ = false;
  Vector2 stickCentre_, stickPoint_;
  float stickRadius_ = 0.0f;
  bool keyboardAxesWritten_ = false;
  mutable std::vector<std::string> reportedUnknown_;
  // The keys the game asked about since this frame's input was read.
  mutable bool asked_[kKeys] = {};
};

// Static access for game code: the current Application's input.
class Input {
 public:
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();

 private:
  static InputService& Service();
};

}  // namespace engine
