#pragma once
// Shows pre-built effects for a while ("Effect_Controller", one per arena): the effect is
// switched on where it is, optionally left behind in the world while its owner moves on,
// and when its time is up switched off and put back in its place under its owner. Effects
// are reused objects, so showing one creates nothing.
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/combat/effects/SelfEffectData.h"

namespace game {

class Effect_Controller : public engine::Component {
 public:
  // The controller on the scene object "Effect_Controller"; null when the scene has none.
  static Effect_Controller* Instance();

  // One entry per effect object shown so far that still exists; an expired one stays with a
  // negative timer until it is shown again.
  std::vector<ShowHideEffectData> HidingEffectDatas;

  // The direct child of `parent` named `effectName` (no object when there is none), or a given
  // effect object, with its current local pose.
  static SelfEffectData CreateSelfEffectData(engine::Transform* parent, const std::string& effectName);
  static SelfEffectData CreateSelfEffectData(engine::Transform* parent, engine::GameObject* effect);
  // A duration of 0 or less shows the effect for good.
  void ShowHideEffect(const SelfEffectData& edata, float hideTimer, bool follow);
  void DeleteHideEffect(const ShowHideEffectData& data);
  // A one-off copy of a template that destroys itself after `timer` seconds.
  static engine::GameObject* CreateEffect(const engine::Template& effect, engine::Vector3 pos, engine::Vector3 eulerAng,
                                          float timer);

  void Update() override;
};

}  // namespace game
