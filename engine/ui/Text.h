#pragma once
// A line or block of text. The renderer lays out the glyphs; this holds what to draw.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // A font file path for the renderer; empty for its default font.
  std::string font;
};

}  // namespace engine
