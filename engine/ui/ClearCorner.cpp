#include "engine/ui/ClearCorner.h"

#include <algorithm>

namespace engine {

std::optional<Rect> ClearCorner(Vector2 size, Vector2 screen, std::span<const Rect> widgets) {
  const float right = screen.x - size.x, top = screen.y - size.y;
  const Rect corners[] = {
      {0, 0, size.x, size.y}, {right, 0, size.x, size.y}, {0, top, size.x, size.y}, {right, top, size.x, size.y}};
  for (const Rect& corner : corners)
    if (std::none_of(widgets.begin(), widgets.end(), [&](const Rect& w) { return w.Overlaps(corner); })) return corner;
  return std::nullopt;
}

}  // namespace engine
