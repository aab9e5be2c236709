#pragma once
// The life bar with a name that floats over a fighter, upright and facing the camera.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIIO3DHPBar : public engine::Component {
 public:
  // The main camera, found again when it is gone.
  static engine::Camera* camera();

  engine::ObjectRef<engine::Image> imgHPBar;
  engine::ObjectRef<engine::Image> imgHPBarEnemyTeam;
  engine::ObjectRef<engine::Image> imgHPBarFriendTeam;
  engine::ObjectRef<engine::Text> txtName;
  engine::ObjectRef<engine::Transform> followTarget;
  float scale = 1;
  engine::Vector3 offset;

  // Friends (the human's side, the human included) get the friendly colour.
  void Init(const std::string& name, engine::Transform* target, bool isSameTeam);
  void UpdateHPBar(float percent);

  void Update() override;
};

}  // namespace game
