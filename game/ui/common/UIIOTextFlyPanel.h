#pragma once
// The floating texts of a match: damage and heal numbers that rise over the fighters and fade.
// A number that would land on one still rising there takes the place just below it, so that
// numbers arriving together stack instead of piling into one blot.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

class UIIOTextFlyPanel : public engine::Component {
 public:
  engine::ObjectRef<engine::Canvas> canvas;
  engine::ObjectRef<engine::Camera> came;
  // Text templates by style: scene objects copied for each text.
  std::vector<engine::ObjectRef<engine::GameObject>> prefabs;
  int count = 0;
  float speed = 220;
  float desTime = 0.6f;
  float alpSpeed = 1;
  std::vector<engine::ObjectRef<engine::GameObject>> flyTexts;

  // A text at a point of the panel.
  void CreateText(const std::string& text, int type, engine::Vector2 uipos);
  // A text over a point of the world; nothing when the point is off the screen.
  void CreateText(const std::string& text, int type, engine::Vector3 pos);
  // Where a text of `size` (screen pixels) meant for `at` goes: there, or below the texts it
  // would cover.
  engine::Vector2 FreeSpot(engine::Vector2 at, engine::Vector2 size) const;
  // The screen point of a world point, or (-1, -1) when the camera does not see it (off the
  // screen, or behind the camera).
  engine::Vector2 WorldPosToUIPos(engine::Vector3 worldPos, engine::Canvas* canvas) const;

  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::GameObject* MakeText(const std::string& text, int type);
};

}  // namespace game
