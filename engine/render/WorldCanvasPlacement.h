#pragma once
// Where the world canvases show this frame: the screen point under which a camera sees each
// canvas's object, and the order they are drawn in. Plain maths on the camera, so it works
// (and is tested) without a window.
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Canvas;

class WorldCanvasPlacement {
 public:
  struct Spot {
    Vector2 screenPoint;  // pixels, origin bottom-left
    float depth;          // distance in front of the camera along its forward axis
  };
  // Where `camera` shows `world` on a screen of `screenSize` pixels; empty when the point is
  // nearer than the camera's near plane (behind it included), beyond its far plane, or off
  // the screen.
  static std::optional<Spot> Project(const Camera& camera, Vector3 world, Vector2 screenSize);

  struct Placed {
    Canvas* canvas;
    Spot spot;
  };
  // The canvases whose objects `camera` shows, far to near: nearer trees draw over farther
  // ones. Equal distances keep the order given.
  static std::vector<Placed> Place(const Camera& camera, const std::vector<Canvas*>& canvases, Vector2 screenSize);
};

}  // namespace engine
