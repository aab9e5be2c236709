#include "game/combat/objects/Combat_BrokeComponent.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

ARENA_COMPONENT(Combat_BrokeComponent) {}

void Combat_BrokeComponent::Awake() {
  std::vector<engine::GameObject*> kept;
  for (engine::Transform* child : transform()->children())
    if (child->gameObject()->name().find("Effect") == std::string::npos) kept.push_back(child->gameObject());
  if (kept.empty()) return;
  OriginObj.Reset(kept.back());
  kept.pop_back();
  const engine::Vector3 whole = OriginObj->transform()->localPosition();
  for (engine::GameObject* piece : kept) {
    const engine::Vector3 at = piece->transform()->localPosition();
    Combat_BrokeObjectProperty p;
    p.dire = (engine::Vector3(at.x, 0, at.z) - engine::Vector3(whole.x, 0, whole.z)).normalized();
    p.upforce = engine::Random::Range(BoomUPMin, BoomUPMax);
    p.forwardfoce = engine::Random::Range(BoomHVMin, BoomHVMax);
    p.horizontalforre = engine::Random::Range(BoomVVMin, BoomVVMax);
    p.rotate.x = engine::Random::Range(RotMin, RotMax);
    p.rotate.y = engine::Random::Range(RotMin, RotMax);
    p.rotate.z = engine::Random::Range(RotMin, RotMax);
    BrokeObjs.emplace_back(piece);
    BrokePropertys.push_back(p);
    flightAxes_.push_back(piece->transform()->localRotation());
  }
}

void Combat_BrokeComponent::Broke() {
  isBroke = true;
  if (OriginObj) OriginObj->SetActive(false);
  for (auto& piece : BrokeObjs)
    if (piece) piece->SetActive(true);
}

void Combat_BrokeComponent::FixedUpdate() {
  if (!isBroke) return;
  const float step = engine::Time::fixedDeltaTime();
  bool flying = false;
  for (size_t i = 0; i < BrokeObjs.size(); ++i) {
    engine::GameObject* piece = BrokeObjs[i].get();
    if (!piece) continue;
    flying = true;
    Combat_BrokeObjectProperty& p = BrokePropertys[i];
    p.upforce -= Gravity;
    const engine::Vector3 move(p.dire.x * p.forwardfoce, p.upforce, p.dire.z * p.horizontalforre);
    engine::Transform* t = piece->transform();
    const engine::Transform* parent = t->parent();
    const engine::Quaternion axes = parent ? parent->rotation() * flightAxes_[i] : flightAxes_[i];
    t->SetPosition(t->position() + axes * (move * step * kStepScale));
    t->Rotate(p.rotate * (kSpinScale * step), engine::Space::Self);
    if (t->position().y < DestoryHeight) {
      isBroke = false;
      gameObject()->SendMessage("BrokeOver");
      return;
    }
  }
  // With no piece to fall away (a model that is all one, or pieces gone) breaking is over at
  // once, so the broken object is still removed.
  if (!flying) {
    isBroke = false;
    gameObject()->SendMessage("BrokeOver");
  }
}

}  // namespace game
