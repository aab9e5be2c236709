#pragma once
// Breaking apart: the whole model hides, its loose pieces show and fly outwards and upwards,
// tumbling, on a hand-made ballistic path until one has fallen far below the arena; then the
// object's components hear "BrokeOver" and its owner removes it. An object without pieces is
// over on the step after it breaks.
//
// Layout: the pieces are direct children (hidden until breaking), the whole model is the last
// direct child whose name holds no "Effect", and effect children have "Effect" in their names.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class Combat_BrokeComponent : public engine::Component {
 public:
  struct Combat_BrokeObjectProperty {
    engine::Vector3 dire;       // outward, horizontal
    float upforce = 0;          // upward speed factor, less Gravity each step
    float forwardfoce = 0;      // speed factor along dire.x
    float horizontalforre = 0;  // speed factor along dire.z
    engine::Vector3 rotate;     // spin factors about the piece's own axes
  };

  std::vector<engine::ObjectRef<engine::GameObject>> BrokeObjs;
  std::vector<Combat_BrokeObjectProperty> BrokePropertys;
  engine::ObjectRef<engine::GameObject> OriginObj;
  bool isBroke = false;

  static constexpr float BoomHVMin = 0.012f, BoomHVMax = 0.018f;
  static constexpr float BoomVVMin = 0.012f, BoomVVMax = 0.018f;
  static constexpr float BoomUPMin = 0.018f, BoomUPMax = 0.042f;
  static constexpr float Gravity = 0.0021f;
  static constexpr float DestoryHeight = -50;
  static constexpr float RotMin = -0.02f, RotMax = 0.02f;
  // The factors are per step at this scale: a 0.02 s step moves a piece 10 times its factors.
  static constexpr float kStepScale = 500;
  // Degrees per second of a spin factor: at the bounds a piece turns once a second about
  // that axis. A piece tumbles while it flies along the axes it had when it broke loose, so
  // its path is that of a piece that does not spin.
  static constexpr float kSpinScale = 18000;

  // Collects the pieces and draws their paths, when attached.
  void Awake() override;
  void FixedUpdate() override;
  void Broke();

 private:
  // Each piece's rotation under the object when it was collected: the axes it flies along.
  std::vector<engine::Quaternion> flightAxes_;
};

}  // namespace game
