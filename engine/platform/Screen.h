#pragma once
// The size of what the game is drawn on, in pixels. The interface's event system keeps it
// (the window reports resizes there); headless runs keep the default 1280×720, so
// screen-space maths gives the same answers with and without a window.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
