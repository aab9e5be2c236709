#include "engine/platform/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/VirtualInput.h"

namespace engine {

// Names as views: the game asks by name on every frame, and a view compares its length first.
struct ButtonBinding {
  std::string_view name;
  Key key;
};

struct AxisBinding {
  std::string_view name;
  std::array<Key, 2> negative;
  std::array<Key, 2> positive;
  int keyCount;
};

namespace {

// The desktop controls: the stick on WASD or the arrows, the buttons under the right hand.
constexpr std::array<ButtonBinding, 7> kButtons = {{
    {"Attack", Key::J},
    {"Skill1", Key::K},
    {"Skill2", Key::L},
    {"Jump", Key::Space},
    {"CameraLeft", Key::Q},
    {"CameraRight", Key::E},
    {"Back", Key::Escape},
}};

constexpr std::array<AxisBinding, 3> kAxes = {{
    {"Horizontal", {Key::A, Key::Left}, {Key::D, Key::Right}, 2},
    {"Vertical", {Key::S, Key::Down}, {Key::W, Key::Up}, 2},
    {"CameraTurn", {Key::Q, Key::Q}, {Key::E, Key::E}, 1},
}};

int Index(Key k) { return static_cast<int>(k); }

constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "J", "K", "L", "Space", "Q", "E", "Escape"};

}  // namespace

Key KeyNamed(std::string_view name) {
  for (size_t k = 0; k < kKeyNames.size(); ++k)
    if (name == kKeyNames[k]) return static_cast<Key>(k);
  return Key::Count;
}

const char* KeyName(Key key) { return key == Key::Count ? "?" : kKeyNames[static_cast<size_t>(key)]; }

InputService::InputService(Application& app) : app_(app) {}

void InputService::OnKey(Key key, bool pressed) {
  if (key == Key::Count) return;
  queue_.push_back({InputEvent::Kind::Key, Index(key), pressed, {}});
}

void InputService::OnCursorMoved(float x, float y) { queue_.push_back({InputEvent::Kind::Cursor, 0, false, {x, y}}); }

void InputService::OnMouseButton(int button, bool pressed) {
  if (button < 0 || button >= kMouseButtons) return;
  queue_.push_back({InputEvent::Kind::Mouse, button, pressed, {}});
}

void InputService::OnTouch(int finger, TouchPhase phase, float x, float y) {
  InputEvent e{InputEvent::Kind::Touch, finger, phase != TouchPhase::Ended, {x, y}};
  e.phase = phase;
  queue_.push_back(e);
}

void InputService::ReleaseAll() { queue_.push_back({InputEvent::Kind::ReleaseAll, 0, false, {}}); }

void InputService::OnScreenResized(int width, int height) {
  InputEvent e{InputEvent::Kind::Screen, 0, false, {}};
  e.width = width;
  e.height = height;
  queue_.push_back(e);
}

std::vector<InputEvent> InputService::HeldAsEvents() const {
  const EventSystem& events = app_.GetOrAddService<EventSystem>();
  InputEvent screen{InputEvent::Kind::Screen, 0, false, {}};
  screen.width = events.screenWidth();
  screen.height = events.screenHeight();
  std::vector<InputEvent> out{screen, {InputEvent::Kind::Cursor, 0, false, windowCursor_}};
  for (int k = 0; k < kKeys; ++k)
    if (held_[k]) out.push_back({InputEvent::Kind::Key, k, true, {}});
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouseHeld_[b]) out.push_back({InputEvent::Kind::Mouse, b, true, {}});
  return out;
}

void InputService::ReadInput() {
  std::fill(std::begin(asked_), std::end(asked_), false);
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  // Listeners may queue more input while they run; those events wait for the next frame.
  auto events = std::move(queue_);
  queue_.clear();
  if (tap_) tap_->OnInputPhase(events);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Key:
        // A tap's events are checked like the window's.
        if (e.code >= 0 && e.code < kKeys) ApplyKey(e.code, e.pressed);
        break;
      case InputEvent::Kind::Mouse:
        if (e.code >= 0 && e.code < kMouseButtons) ApplyMouse(e.code, e.pressed);
        break;
      case InputEvent::Kind::Cursor: {
        windowCursor_ = e.position;
        const int height = app_.GetOrAddService<EventSystem>().screenHeight();
        mousePosition_ = {e.position.x, static_cast<float>(height) - e.position.y};
        if (mouseHeld_[0]) app_.GetOrAddService<EventSystem>().PointerMove(kMousePointer, mousePosition_);
        break;
      }
      case InputEvent::Kind::Screen:
        if (e.width > 0 && e.height > 0) app_.GetOrAddService<EventSystem>().SetScreenSize(e.width, e.height);
        break;
      case InputEvent::Kind::Touch: {
        EventSystem& events = app_.GetOrAddService<EventSystem>();
        const Vector2 point{e.position.x, static_cast<float>(events.screenHeight()) - e.position.y};
        const int pointer = kFirstTouchPointer + e.code;
        if (e.phase == TouchPhase::Began)
          events.PointerDown(pointer, point);
        else if (e.phase == TouchPhase::Moved)
          events.PointerMove(pointer, point);
        else
          events.PointerUp(pointer, point);
        break;
      }
      case InputEvent::Kind::ReleaseAll:
        // Fingers lifted by losing focus click nothing.
        app_.GetOrAddService<EventSystem>().ReleaseAllPointers();
        stickHeld_ = false;
        for (int k = 0; k < kKeys; ++k) ApplyKey(k, false);
        for (int b = 0; b < kMouseButtons; ++b) ApplyMouse(b, false);
        break;
    }
  }
  UpdateKeyboardStick();
  PressKeyedButtons();
}

void InputService::PressKeyedButtons() {
  if (std::none_of(std::begin(down_), std::end(down_), [](bool d) { return d; })) return;
  const std::vector<Button*> keyed = app_.GetOrAddService<EventSystem>().KeyedButtons();
  for (const ButtonBinding& b : kButtons) {
    if (!down_[Index(b.key)]) continue;
    // One press, one button: the topmost of those the key could press.
    auto top = std::find_if(keyed.rbegin(), keyed.rend(), [&](const Button* k) { return k->key == b.name; });
    if (top != keyed.rend()) (*top)->Click();
  }
}

void InputService::UpdateKeyboardStick() {
  Vector2 dir{AxisValue(kAxes[0]), AxisValue(kAxes[1])};
  EventSystem& events = app_.GetOrAddService<EventSystem>();
  if (dir == Vector2::zero()) {
    if (stickHeld_) events.PointerUp(kKeyboardStickPointer, stickPoint_);
    stickHeld_ = false;
    if (keyboardAxesWritten_) {
      // Let go of the axes the keys were writing, once.
      auto& axes = app_.GetOrAddService<VirtualAxisService>();
      for (const char* name : {"Horizontal", "Vertical"})
        if (axes.AxisExists(name)) axes.SetAxis(name, 0.0f);
      keyboardAxesWritten_ = false;
    }
    return;
  }
  dir = dir.normalized();
  if (!stickHeld_) {
    Joystick* stick = nullptr;
    for (Canvas* canvas : events.RootCanvases()) {
      for (Joystick* j : canvas->gameObject()->GetComponentsInChildren<Joystick>())
        if (j->isActiveAndEnabled() && !j->isPressed()) {
          stick = j;
          break;
        }
      if (stick) break;
    }
    if (!stick) {
      // No stick on screen: the keys write the axes themselves.
      auto& axes = app_.GetOrAddService<VirtualAxisService>();
      if (axes.AxisExists("Horizontal")) axes.SetAxis("Horizontal", dir.x);
      if (axes.AxisExists("Vertical")) axes.SetAxis("Vertical", dir.y);
      keyboardAxesWritten_ = true;
      return;
    }
    stickCentre_ = stick->ScreenCenter();
    stickRadius_ = stick->ScreenRadius();
    events.PointerDown(kKeyboardStickPointer, stickCentre_);
    stickHeld_ = true;
    stickPoint_ = stickCentre_;
  }
  // Full deflection towards the keys held.
  Vector2 point = stickCentre_ + dir * stickRadius_;
  if (point != stickPoint_) events.PointerMove(kKeyboardStickPointer, point);
  stickPoint_ = point;
}

void InputService::ApplyKey(int key, bool pressed) {
  if (held_[key] == pressed) return;
  held_[key] = pressed;
  (pressed ? down_ : up_)[key] = true;
}

void InputService::ApplyMouse(int button, bool pressed) {
  if (mouseHeld_[button] == pressed) return;
  mouseHeld_[button] = pressed;
  (pressed ? mouseDown_ : mouseUp_)[button] = true;
  if (button != 0) return;
  EventSystem& events = app_.GetOrAddService<EventSystem>();
  if (pressed)
    events.PointerDown(kMousePointer, mousePosition_);
  else
    events.PointerUp(kMousePointer, mousePosition_);
}

bool InputService::GetKey(Key key) const { return key != Key::Count && held_[Index(key)]; }
bool InputService::GetKeyDown(Key key) const { return key != Key::Count && down_[Index(key)]; }
bool InputService::GetKeyUp(Key key) const { return key != Key::Count && up_[Index(key)]; }

const ButtonBinding* InputService::FindButton(std::string_view name) const {
  for (const ButtonBinding& b : kButtons)
    if (name == b.name) return &b;
  if (ReportUnknown(name))
    Log::Warning(Str("Input: no virtual button named \"", name,
                     "\"; the buttons are Attack, Skill1, Skill2, Jump, "
                     "CameraLeft, CameraRight and Back"));
  return nullptr;
}

// Asking about a virtual button or axis marks its keys as meaning something on this frame.
bool InputService::GetButton(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  if (b) asked_[Index(b->key)] = true;
  return b && GetKey(b->key);
}
bool InputService::GetButtonDown(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  if (b) asked_[Index(b->key)] = true;
  return b && GetKeyDown(b->key);
}
bool InputService::GetButtonUp(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  if (b) asked_[Index(b->key)] = true;
  return b && GetKeyUp(b->key);
}

float InputService::AxisValue(const AxisBinding& a) const {
  float v = 0.0f;
  for (int i = 0; i < a.keyCount; ++i) {
    if (GetKey(a.negative[i])) v -= 1.0f;
    if (GetKey(a.positive[i])) v += 1.0f;
  }
  return std::clamp(v, -1.0f, 1.0f);
}

float InputService::GetAxisRaw(std::string_view name) const {
  for (const AxisBinding& a : kAxes) {
    if (name != a.name) continue;
    for (int i = 0; i < a.keyCount; ++i) asked_[Index(a.negative[i])] = asked_[Index(a.positive[i])] = true;
    return AxisValue(a);
  }
  if (ReportUnknown(name))
    Log::Warning(Str("Input: no virtual axis named \"", name, "\"; the axes are Horizontal, Vertical and CameraTurn"));
  return 0.0f;
}

bool InputService::ReportUnknown(std::string_view name) const {
  if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) != reportedUnknown_.end()) return false;
  reportedUnknown_.emplace_back(name);
  return true;
}

bool InputService::GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
bool InputService::GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
bool InputService::GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }

std::string InputService::KeyHelpLine() const {
  bool on[kKeys];
  std::copy(std::begin(asked_), std::end(asked_), on);
  const EventSystem& events = app_.GetOrAddService<EventSystem>();
  for (const Button* b : events.KeyedButtons())
    if (const ButtonBinding* binding = FindButton(b->key)) on[Index(binding->key)] = true;
  bool stick = false;
  for (Canvas* canvas : events.RootCanvases())
    for (Joystick* j : canvas->gameObject()->GetComponentsInChildren<Joystick>())
      stick = stick || j->isActiveAndEnabled();
  auto any = [&on](std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&on](Key k) { return on[Index(k)]; });
  };
  std::string line;
  auto add = [&line](const char* part) { line += (line.empty() ? "" : "   ") + std::string(part); };
  if (stick || any({Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right}))
    add("WASD/arrows move");
  if (on[Index(Key::J)]) add("J attack");
  if (on[Index(Key::K)] && on[Index(Key::L)])
    add("K/L skills");
  else if (on[Index(Key::K)])
    add("K skill");
  else if (on[Index(Key::L)])
    add("L skill");
  if (on[Index(Key::Space)]) add("Space jump");
  if (any({Key::Q, Key::E})) add("Q/E turn camera");
  if (on[Index(Key::Escape)]) add("Esc back");
  return line;
}

std::vector<std::string> InputService::ButtonNames() {
  std::vector<std::string> out;
  for (const ButtonBinding& b : kButtons) out.emplace_back(b.name);
  return out;
}

std::vector<std::string> InputService::AxisNames() {
  std::vector<std::string> out;
  for (const AxisBinding& a : kAxes) out.emplace_back(a.name);
  return out;
}

InputService& Input::Service() { return Application::Current().GetOrAddService<InputService>(); }
bool Input::GetButton(std::string_view name) { return Service().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return Service().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return Service().GetButtonUp(name); }
float Input::GetAxisRaw(std::string_view name) { return Service().GetAxisRaw(name); }
bool Input::GetMouseButton(int button) { return Service().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Service().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Service().GetMouseButtonUp(button); }
Vector2 Input::mousePosition() { return Service().mousePosition(); }

}  // namespace engine
