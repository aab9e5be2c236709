#pragma once
// An effect that lives as an inactive child of its owner, with the local pose it returns to
// after each showing; and one showing of it.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace game {

struct SelfEffectData {
  engine::ObjectRef<engine::GameObject> effectObj;
  engine::Vector3 originPos;  // local position under the owner
  engine::Vector3 originAng;  // local Euler angles
};

struct ShowHideEffectData {
  engine::ObjectRef<engine::GameObject> effectObj;
  float hideTimer = 0;  // seconds left
  engine::Vector3 originPos;
  engine::Vector3 originAng;
  engine::Vector3 showingPos;  // world pose when shown
  engine::Vector3 showingAng;
  // True: moves with its owner; false: stays where it was shown.
  bool follow = false;
};

}  // namespace game
