#pragma once
// A dark edge round the glyphs of the text on the same object, so that it reads over a bright
// or busy background (a name floating over the arena floor): the text is drawn four times in
// the edge colour, moved diagonally by `effectDistance` canvas units, then itself on top.
// The edge fades with the text.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Outline final : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};
};

}  // namespace engine
