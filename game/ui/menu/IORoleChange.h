#pragma once
// The 3D model of a role beside the menu's panels: one model per role under the child "Role",
// in role order, and only the one the role-change event names is shown. A "Role" left empty
// in the scene is filled with each role's fighter body (IOStaticRes::RoleBody), standing
// still: their physics bodies are held in place.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace game {

class IORoleChange : public engine::Component {
 public:
  std::vector<engine::ObjectRef<engine::GameObject>> roles;

  // Hides every model, then shows model `index` (none for an index without a model).
  void ChangeRole(int index);

  void Awake() override;
  void OnDestroy() override;

 private:
  void FillFromBodies(engine::Transform* holder);
  engine::EventHandle onChangeRole_;
};

}  // namespace game
