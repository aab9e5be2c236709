#include "engine/platform/WindowService.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/platform/HostEvents.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

WindowService::WindowService(Application& app, std::shared_ptr<Window> window) : app_(app), window_(std::move(window)) {
  auto& input = app.GetOrAddService<InputService>();
  auto& events = app.GetOrAddService<EventSystem>();
  auto& host = app.GetOrAddService<HostEvents>();
  events.SetScreenSize(window_->framebufferWidth(), window_->framebufferHeight());
  Window::Callbacks cb;
  cb.key = [&input](Key k, bool pressed) { input.OnKey(k, pressed); };
  cb.cursor = [&input](float x, float y) { input.OnCursorMoved(x, y); };
  cb.mouseButton = [&input](int button, bool pressed) { input.OnMouseButton(button, pressed); };
  cb.touch = [&input](int finger, TouchPhase phase, float x, float y) { input.OnTouch(finger, phase, x, y); };
  // Losing focus is the desktop's way of sending the game to the background.
  cb.focus = [&input, &host](bool focused) {
    if (focused) {
      host.RaiseShow();
    } else {
      input.ReleaseAll();
      host.RaiseHide();
    }
  };
  // A new size reaches the interface with the frame's other input, so that a recorded round
  // meets it on the same frame when it is played again.
  cb.framebufferResized = [&input](int w, int h) { input.OnScreenResized(w, h); };
  window_->SetCallbacks(std::move(cb));
}

void WindowService::ReadInput() {
  window_->PollEvents();
  if (window_->closeRequested() && !app_.quitRequested()) {
    Log::Info("Window closed: quitting");
    app_.Quit();
  }
}

}  // namespace engine
