#pragma once
// The window as a part of the frame: its events are polled in the input phase and reach
// the input service, the screen size and the host's show/hide events; closing it quits.
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/platform/Window.h"

namespace engine {

class Application;

class WindowService : public EngineService {
 public:
  WindowService(Application& app, std::shared_ptr<Window> window);

  void ReadInput() override;
  const std::shared_ptr<Window>& window() const { return window_; }

 private:
  Application& app_;
  std::shared_ptr<Window> window_;
};

}  // namespace engine
