#include "engine/platform/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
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

namespace {

struct AxisBinding {
  std::string_view name;
  std::array<Key, 2> negative;
  std::array<Key, 2> positive;
  int keyCount;
};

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

}  // namespace

InputService::InputService(Application& app) : app_(app) {}

void InputService::OnKey(Key key, bool pressed) {
  if (key == Key::Count) return;
  queue_.push_back({QueuedEvent::Kind::Key, Index(key), pressed, {}});
}

void InputService::OnCursorMoved(float x, float y) { queue_.push_back({QueuedEvent::Kind::Cursor, 0, false, {x, y}}); }

void InputService::OnMouseButton(int button, bool pressed) {
  if (button < 0 || button >= kMouseButtons) return;
  queue_.push_back({QueuedEvent::Kind::Mouse, button, pressed, {}});
}

void InputService::OnTouch(int finger, TouchPhase phase, float x, float y) {
  queue_.push_back({QueuedEvent::Kind::Touch, finger, phase != TouchPhase::Ended, {x, y}, phase});
}

void InputService::ReleaseAll() { queue_.push_back({QueuedEvent::Kind::ReleaseAll, 0, false, {}}); }

void InputService::ReadInput() {
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  // Listeners may queue more input while they run; those events wait for the next frame.
  auto events = std::move(queue_);
  queue_.clear();
  for (const QueuedEvent& e : events) {
    switch (e.kind) {
      case QueuedEvent::Kind::Key:
        ApplyKey(e.code, e.pressed);
        break;
      case QueuedEvent::Kind::Mouse:
        ApplyMouse(e.code, e.pressed);
        break;
      case QueuedEvent::Kind::Cursor: {
        const int height = app_.GetOrAddService<EventSystem>().screenHeight();
        mousePosition_ = {e.position.x, static_cast<float>(height) - e.position.y};
        if (mouseHeld_[0]) app_.GetOrAddService<EventSystem>().PointerMove(kMousePointer, mousePosition_);
        break;
      }
      case QueuedEvent::Kind::Touch: {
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
      case QueuedEvent::Kind::ReleaseAll:
        // Fingers lifted by losing focus click nothing.
        app_.GetOrAddService<EventSystem>().ReleaseAllPointers();
        stickHeld_ = false;
        for (int k = 0; k < kKeys; ++k) ApplyKey(k, false);
        for (int b = 0; b < kMouseButtons; ++b) ApplyMouse(b, false);
        break;
    }
  }
  UpdateKeyboardStick();
}

void InputService::UpdateKeyboardStick() {
  Vector2 dir{GetAxisRaw("Horizontal"), GetAxisRaw("Vertical")};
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

bool InputService::GetButton(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  return b && GetKey(b->key);
}
bool InputService::GetButtonDown(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  return b && GetKeyDown(b->key);
}
bool InputService::GetButtonUp(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  return b && GetKeyUp(b->key);
}

float InputService::GetAxisRaw(std::string_view name) const {
  for (const AxisBinding& a : kAxes) {
    if (name != a.name) continue;
    float v = 0.0f;
    for (int i = 0; i < a.keyCount; ++i) {
      if (GetKey(a.negative[i])) v -= 1.0f;
      if (GetKey(a.positive[i])) v += 1.0f;
    }
    return std::clamp(v, -1.0f, 1.0f);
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

std::string InputService::KeyHelpLine() {
  return "WASD/arrows move   J attack   K/L skills   Space jump   Q/E turn camera   Esc back";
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
