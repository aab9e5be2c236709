#pragma once
// What a windowed run adds to the Application: the window (events, focus as the host's
// show/hide, closing quits), keyboard and mouse, and the renderer. Headless runs call none
// of this and touch no GL.
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

class Application;

struct WindowedOptions {
  WindowOptions window;
  RendererOptions renderer;
  // When set, frame `screenshotFrame` is written there as a PNG and the run ends.
  std::string screenshotFile;
  long long screenshotFrame = 1;
};

// Opens the window and joins its services to the frame; throws std::runtime_error saying
// why when there is no display or no GL ES 3 driver.
Renderer& OpenWindowedServices(Application& app, const WindowedOptions& options = {});

}  // namespace engine
