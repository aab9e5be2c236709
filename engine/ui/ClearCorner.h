#pragma once
// Where a small strip of the desktop's own (the key help) may lie without covering a widget a
// finger operates: the first corner of the screen, in the order bottom-left, bottom-right,
// top-left, top-right, whose rectangle of `size` overlaps none of `widgets`.
#include <optional>
#include <span>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// Screen pixels, origin bottom-left; nothing when every corner is taken.
std::optional<Rect> ClearCorner(Vector2 size, Vector2 screen, std::span<const Rect> widgets);

}  // namespace engine
