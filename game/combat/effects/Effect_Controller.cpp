#include "game/combat/effects/Effect_Controller.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/combat/effects/DestroySelfByTime.h"

namespace game {

ARENA_COMPONENT(Effect_Controller) {}

namespace {
engine::SceneSingleton<Effect_Controller> instance("Effect_Controller");
ARENA_PROCESS_RESET("the effect player lookup") { instance.Set(nullptr); }
}  // namespace

Effect_Controller* Effect_Controller::Instance() { return instance.Get(); }

SelfEffectData Effect_Controller::CreateSelfEffectData(engine::Transform* parent, const std::string& effectName) {
  engine::Transform* child = nullptr;
  for (engine::Transform* t : parent->children())
    if (t->gameObject()->name() == effectName) {
      child = t;
      break;
    }
  return CreateSelfEffectData(parent, child ? child->gameObject() : nullptr);
}

SelfEffectData Effect_Controller::CreateSelfEffectData(engine::Transform*, engine::GameObject* effect) {
  SelfEffectData d;
  if (!effect) return d;
  d.effectObj.Reset(effect);
  d.originPos = effect->transform()->localPosition();
  d.originAng = effect->transform()->localEulerAngles();
  return d;
}

void Effect_Controller::ShowHideEffect(const SelfEffectData& edata, float hideTimer, bool follow) {
  engine::GameObject* obj = edata.effectObj.get();
  if (!obj) return;
  engine::Transform* t = obj->transform();
  // One entry per effect object: a showing again restarts it, where it is now, for the new
  // time. An effect once left behind stays left behind when it is shown again (the showings
  // of an object share one fate), so the entry follows only while every showing followed.
  for (ShowHideEffectData& e : HidingEffectDatas) {
    if (e.effectObj.get() != obj) continue;
    // One still left behind at its last place shows again at its place under its owner now.
    t->SetLocalPosition(e.originPos);
    t->SetLocalEulerAngles(e.originAng);
    obj->SetActive(false);
    obj->SetActive(true);
    e.hideTimer = hideTimer;
    e.showingPos = t->position();
    e.showingAng = t->eulerAngles();
    e.follow = e.follow && follow;
    return;
  }
  ShowHideEffectData entry;
  entry.effectObj = edata.effectObj;
  entry.hideTimer = hideTimer;
  entry.originPos = edata.originPos;
  entry.originAng = edata.originAng;
  entry.showingPos = t->position();
  entry.showingAng = t->eulerAngles();
  entry.follow = follow;
  HidingEffectDatas.push_back(entry);
  obj->SetActive(true);
}

void Effect_Controller::DeleteHideEffect(const ShowHideEffectData& data) {
  for (auto it = HidingEffectDatas.begin(); it != HidingEffectDatas.end(); ++it)
    if (&*it == &data) {
      HidingEffectDatas.erase(it);
      return;
    }
}

engine::GameObject* Effect_Controller::CreateEffect(const engine::Template& effect, engine::Vector3 pos,
                                                    engine::Vector3 eulerAng, float timer) {
  engine::GameObject* go = engine::Object::Instantiate(effect, pos, engine::Quaternion::Euler(eulerAng));
  go->AddComponent<DestroySelfByTime>()->Set(timer);
  return go;
}

void Effect_Controller::Update() {
  const float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < HidingEffectDatas.size(); ++i) {
    ShowHideEffectData& e = HidingEffectDatas[i];
    engine::GameObject* obj = e.effectObj.get();
    if (!obj) {
      // The entry that moves into this place waits for the next frame.
      DeleteHideEffect(e);
      continue;
    }
    if (!(e.hideTimer > 0)) continue;
    e.hideTimer -= dt;
    engine::Transform* t = obj->transform();
    if (!e.follow) {
      t->SetPosition(e.showingPos);
      t->SetEulerAngles(e.showingAng);
    }
    // A timer that lands exactly on zero is as spent as one that passes it.
    if (e.hideTimer <= 0) {
      obj->SetActive(false);
      t->SetLocalPosition(e.originPos);
      t->SetLocalEulerAngles(e.originAng);
    }
  }
}

}  // namespace game
