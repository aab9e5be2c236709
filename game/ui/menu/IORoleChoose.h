#pragma once
// The menu's role model with the level-up effect: after an upgrade the child
// "Effect_Level_up" plays around the model for a moment, moving with it.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/menu/IORoleChange.h"

namespace game {

class IORoleChoose : public IORoleChange {
 public:
  static constexpr float kEffectSeconds = 1.5f;

  // The level-up effect: a hidden child, with the local pose it plays from.
  struct LevelUpEffect {
    engine::ObjectRef<engine::GameObject> effectObj;
    engine::Vector3 originPos;
    engine::Vector3 originScale{1, 1, 1};
  };
  LevelUpEffect levelupEffectData;
  // How far the effect rises and how fast it turns while it plays (units, degrees a second).
  float effectRise = 1.6f;
  float effectSpin = 240;

  // Plays the level-up effect (again from the start when it is already playing).
  void ShowLevelUp();
  bool IsShowingLevelUp() const { return showing_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayLevelUp();
  // The effect's parts at `k` times their own opacity.
  void FadeEffect(float k);
  std::vector<engine::ObjectRef<engine::MeshRenderer>> effectParts_;
  std::vector<float> effectAlphas_;
  engine::EventHandle onUpgrade_;
  engine::RoutineId routine_;
  bool showing_ = false;
};

}  // namespace game
