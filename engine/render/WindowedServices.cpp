#include "engine/render/WindowedServices.h"

#include "engine/core/Application.h"
#include "engine/platform/HostEvents.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowService.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Renderer& OpenWindowedServices(Application& app, const WindowedOptions& options) {
  auto window = std::make_shared<Window>(options.window);
  // The window polls first so that the input phase sees this frame's events.
  app.AddService<WindowService>(app, window);
  // The renderer shares the window: the GL context outlives the renderer's GL objects
  // whichever of the two services goes first.
  Renderer& renderer = app.AddService<Renderer>(app, window, options.renderer);
  if (!options.screenshotFile.empty()) renderer.RequestScreenshot(options.screenshotFile, options.screenshotFrame);
  return renderer;
}

}  // namespace engine
