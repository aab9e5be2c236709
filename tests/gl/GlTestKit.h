#pragma once
// A windowed Application for the drawing tests: the engine's own window and renderer over a
// throw-away assets folder, on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/WindowedServices.h"
#include "tests/support/TestApp.h"

namespace gl_test {

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class WindowedTest : public testing::Test {
 protected:
  explicit WindowedTest(testing_support::Files files = {}, engine::RendererOptions renderer = {})
      : app(std::move(files)) {
    engine::WindowedOptions options;
    options.window.vsync = false;
    options.renderer = std::move(renderer);
    this->renderer = &engine::OpenWindowedServices(app.app(), options);
  }

  // Runs a frame of the game and reads back what it drew.
  engine::RgbaImage Frame() {
    app->Step();
    return renderer->DrawAndCapture();
  }

  testing_support::TestApp app;
  engine::Renderer* renderer = nullptr;
};

// Colours in 0..1 compared per channel.
inline testing::AssertionResult Near(engine::Color actual, engine::Color expected, float tolerance = 0.06f) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " is not " << expected;
}

// Pixels in a box of the picture (rows from the top) for which `pred` holds.
template <typename Pred>
int CountPixels(const engine::RgbaImage& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pred(img.At(x, y))) ++n;
  return n;
}

inline bool IsWhite(engine::Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }

}  // namespace gl_test
