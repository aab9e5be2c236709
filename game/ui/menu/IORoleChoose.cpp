#include "game/ui/menu/IORoleChoose.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/IOActionFunc.h"

namespace game {

ARENA_COMPONENT(IORoleChoose) {
  type.Base<IORoleChange>();
  type.Field("effectRise", &IORoleChoose::effectRise);
  type.Field("effectSpin", &IORoleChoose::effectSpin);
}

void IORoleChoose::Awake() {
  IORoleChange::Awake();
  if (engine::Transform* effect = transform()->Find("Effect_Level_up")) {
    levelupEffectData.effectObj = effect->gameObject();
    levelupEffectData.originPos = effect->localPosition();
    levelupEffectData.originScale = effect->localScale();
    for (auto* part : effect->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      effectParts_.emplace_back(part);
      effectAlphas_.push_back(part->color.a);
    }
    effect->gameObject()->SetActive(false);
  }
  onUpgrade_ = IOActionFunc::ActionUpgradeRole.Add([this] { ShowLevelUp(); });
}

void IORoleChoose::ShowLevelUp() {
  if (!levelupEffectData.effectObj) return;
  if (routine_) StopRoutine(routine_);
  routine_ = StartRoutine(PlayLevelUp());
}

engine::Routine IORoleChoose::PlayLevelUp() {
  engine::GameObject* effect = levelupEffectData.effectObj.get();
  engine::Transform* t = effect->transform();
  showing_ = true;
  effect->SetActive(true);
  // The glow rises around the model, turning and widening, and fades out at the end.
  for (float age = 0; age < kEffectSeconds; age += engine::Time::deltaTime()) {
    const float k = age / kEffectSeconds;
    t->SetLocalPosition(levelupEffectData.originPos + engine::Vector3(0, effectRise * k, 0));
    t->SetLocalRotation(engine::Quaternion::Euler(0, effectSpin * age, 0));
    t->SetLocalScale(levelupEffectData.originScale * (0.8f + 0.4f * k));
    FadeEffect(k < 0.7f ? 1.0f : (1 - k) / 0.3f);
    co_await engine::NextFrame();
  }
  FadeEffect(1);
  t->SetLocalPosition(levelupEffectData.originPos);
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(levelupEffectData.originScale);
  effect->SetActive(false);
  showing_ = false;
  routine_ = {};
}

void IORoleChoose::FadeEffect(float k) {
  for (size_t i = 0; i < effectParts_.size(); ++i)
    if (effectParts_[i]) effectParts_[i]->color.a = effectAlphas_[i] * k;
}

void IORoleChoose::OnDestroy() {
  onUpgrade_.Reset();
  IORoleChange::OnDestroy();
}

}  // namespace game
