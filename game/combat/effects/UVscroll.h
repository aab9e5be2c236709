#pragma once
// Scrolls the texture of its object's mesh with game time (glows, flowing stripes).
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class UVscroll : public engine::Component {
 public:
  // The renderer's material to scroll; a mesh renderer has one, number 0.
  int materialId = 0;
  float scrollSpeedX = 0.5f;
  float scrollSpeedY = 0.5f;
  engine::ObjectRef<engine::MeshRenderer> rend;

  void Start() override;
  void Update() override;

 private:
  bool warned_ = false;
};

}  // namespace game
