#pragma once
// The sun of a scene: one directional light shining along its object's forward axis, and
// the ambient light that fills the shadowed sides. A scene without one gets a default sun.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1.0f;
  Color ambientColor{0.42f, 0.42f, 0.46f, 1.0f};

  // What lit materials are drawn with: the first enabled light, or the default sun.
  struct Setting {
    Vector3 direction;  // towards which the light travels, unit length
    Color color;        // colour times intensity
    Color ambient;
  };
  static Setting Current();
  static Setting Default();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
