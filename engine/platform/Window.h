#pragma once
// The desktop window with its OpenGL ES 3.0 context. One at a time per process.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Input.h"

namespace engine {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Arena";
  bool vsync = true;
  bool resizable = true;
};

class Window {
 public:
  // Opens the window and makes its context current; throws std::runtime_error saying why
  // when there is no display or no GL ES 3 driver.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // What the window reports while events are polled.
  struct Callbacks {
    std::function<void(Key, bool pressed)> key;
    // Drawable pixels, origin top-left.
    std::function<void(float x, float y)> cursor;
    std::function<void(int button, bool pressed)> mouseButton;
    // A finger on a touch screen, by the screen's own number for it; drawable pixels as above.
    std::function<void(int finger, TouchPhase phase, float x, float y)> touch;
    std::function<void(bool focused)> focus;
    std::function<void(int width, int height)> framebufferResized;
  };
  void SetCallbacks(Callbacks callbacks);

  void PollEvents();
  bool closeRequested() const;
  void SwapBuffers();
  // The drawable size in pixels (larger than the window size on high-density screens).
  int framebufferWidth() const;
  int framebufferHeight() const;
  // What the GL driver says it is, for the log.
  std::string glDescription() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
