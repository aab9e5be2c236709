#pragma once
// Draws the frame (phase 7): the main camera's view of the scene, the world canvases over it,
// then the screen's interface on top, then presents it in the window. Only made for windowed
// runs; headless runs have none and the game code does not notice.
#include <memory>
#include <string>

#include "engine/core/EngineService.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class Application;
class Window;

struct RendererOptions {
  // The font of every text; a CJK-capable one, since the game speaks Chinese. The
  // environment variable ARENA_FONT overrides it.
  std::string fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  int fontFace = 0;
  // The desktop keys of the screen as it is, in a corner that covers no button.
  bool showKeyHelp = true;
};

class Renderer : public EngineService {
 public:
  // Needs the window's context current; throws std::runtime_error when the shaders cannot
  // be built on this driver.
  Renderer(Application& app, std::shared_ptr<Window> window, RendererOptions options = {});
  ~Renderer() override;

  void Render() override;

  // Writes frame number `frame` (counted from 1, as Time::frameCount) to `file` as a PNG,
  // then asks the application to quit.
  void RequestScreenshot(std::string file, long long frame);
  // Draws the current state of the game again and reads it back without presenting it.
  RgbaImage DrawAndCapture();

  struct Stats {
    int meshDraws = 0;      // renderers drawn
    int meshesCulled = 0;   // renderers left out as wholly outside the view
    int meshDrawCalls = 0;  // GL draws they took, blob shadows included
    int meshTriangles = 0;  // handed to the GPU: the faces turned towards the camera
    int interfaceBatches = 0;
    int worldCanvases = 0;  // world canvases seen and drawn
  };
  const Stats& lastFrameStats() const { return stats_; }
  const RendererOptions& options() const { return options_; }

 private:
  struct Impl;
  void DrawFrame();
  RgbaImage ReadBack() const;

  Application& app_;
  std::shared_ptr<Window> window_;
  RendererOptions options_;
  std::unique_ptr<Impl> impl_;
  Stats stats_;
  std::string screenshotFile_;
  long long screenshotFrame_ = -1;
};

}  // namespace engine
