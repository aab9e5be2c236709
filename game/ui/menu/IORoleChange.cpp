#include "game/ui/menu/IORoleChange.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/ui/common/IOStaticRes.h"

namespace game {

ARENA_COMPONENT(IORoleChange) {}

void IORoleChange::Awake() {
  engine::Transform* holder = transform()->Find("Role");
  if (!holder) {
    engine::Log::Warning("IORoleChange on \"" + gameObject()->name() + "\" has no child \"Role\" holding the models");
  } else {
    if (holder->childCount() == 0) FillFromBodies(holder);
    roles.clear();
    for (engine::Transform* model : holder->children()) roles.emplace_back(model->gameObject());
  }
  onChangeRole_ = IOActionFunc::ActionChangeRole.Add([this](int index) { ChangeRole(index); });
}

void IORoleChange::FillFromBodies(engine::Transform* holder) {
  const size_t count = IOManagerData::SettingData().RoleSetting.size();
  for (size_t i = 0; i < count; ++i) {
    auto body = IOStaticRes::RoleBody(static_cast<int>(i));
    if (!body) {
      engine::Log::Warning("IORoleChange: neither a fighter body nor the stand-in \"Prefab/UI/RoleStandIn\" exists");
      return;
    }
    engine::GameObject* model = Object::Instantiate(*body, holder);
    model->SetName("Role" + std::to_string(i));
    model->transform()->SetLocalPosition({0, 0, 0});
    // A model stands on its spot: nothing pulls it down or pushes it away.
    for (auto* rb : model->GetComponentsInChildren<engine::Rigidbody>(true)) {
      rb->isKinematic = true;
      rb->useGravity = false;
    }
    model->SetActive(false);
  }
}

void IORoleChange::ChangeRole(int index) {
  for (auto& model : roles)
    if (model) model->SetActive(false);
  if (index >= 0 && static_cast<size_t>(index) < roles.size() && roles[static_cast<size_t>(index)])
    roles[static_cast<size_t>(index)]->SetActive(true);
}

void IORoleChange::OnDestroy() { onChangeRole_.Reset(); }

}  // namespace game
