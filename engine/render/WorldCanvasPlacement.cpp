/*
 * Projects the positions of world canvases to screen pixels and sorts the visible ones for
 * drawing. Both public functions go through WorldCanvasView, so a single point and a whole list
 * follow the same visibility rules.
 */
#include "engine/render/WorldCanvasPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The camera's matrices, worked out once for all the canvases of a frame.
struct WorldCanvasView {
  Matrix4x4 worldToCamera;
  Matrix4x4 projection;
  float nearPlane, farPlane;

  explicit WorldCanvasView(const Camera& camera)
      : worldToCamera(camera.worldToCameraMatrix()),
        projection(camera.projectionMatrix()),
        nearPlane(camera.nearClipPlane),
        farPlane(camera.farClipPlane) {}

  std::optional<WorldCanvasPlacement::Spot> Project(Vector3 world, Vector2 screenSize) const {
    // Camera space here has z growing forwards, so v.z serves both as the clip test and as the
    // depth reported.
    const Vector3 v = worldToCamera.MultiplyPoint3x4(world);
    // The meshes are cut at the same planes; this also keeps the division below finite.
    if (!(v.z >= nearPlane && v.z <= farPlane)) return std::nullopt;
    const Vector4 clip = projection * Vector4{v.x, v.y, v.z, 1.0f};
    // The division gives -1..1, moved to 0..1 and later scaled to pixels: clip.x / clip.w = 0.5
    // becomes 0.75, which is pixel 960 on a screen 1280 wide.
    const float x = (clip.x / clip.w + 1.0f) * 0.5f, y = (clip.y / clip.w + 1.0f) * 0.5f;
    // The range is tested in the positive and then negated so that a NaN is refused as well.
    if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f)) return std::nullopt;
    return WorldCanvasPlacement::Spot{{x * screenSize.x, y * screenSize.y}, v.z};
  }
};

}  // namespace

std::optional<WorldCanvasPlacement::Spot> WorldCanvasPlacement::Project(const Camera& camera, Vector3 world,
                                                                        Vector2 screenSize) {
  return WorldCanvasView(camera).Project(world, screenSize);
}

std::vector<WorldCanvasPlacement::Placed> WorldCanvasPlacement::Place(const Camera& camera,
                                                                      const std::vector<Canvas*>& canvases,
                                                                      Vector2 screenSize) {
  std::vector<Placed> out;
  if (canvases.empty()) return out;
  const WorldCanvasView view(camera);
  for (Canvas* c : canvases)
    if (auto spot = view.Project(c->transform()->position(), screenSize)) out.push_back({c, *spot});
  // The sort must be stable: canvases at equal depth would otherwise be free to swap order between
  // frames.
  std::stable_sort(out.begin(), out.end(),
                   [](const Placed& a, const Placed& b) { return a.spot.depth > b.spot.depth; });
  return out;
}

}  // namespace engine
