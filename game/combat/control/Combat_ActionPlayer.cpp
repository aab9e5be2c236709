#include "game/combat/control/Combat_ActionPlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/match/IOActionFunc.h"

namespace game {

ARENA_COMPONENT(Combat_ActionPlayer) {}

void Combat_ActionPlayer::Start() {
  role.Reset(GetComponent<Combat_ActionRole>());
  onAttack_ = IOActionFunc::ActionAttackClick.Add([this] { OnPlayerAttackClick(); });
  onSkill_ = IOActionFunc::ActionSkillClick.Add([this](int index) { OnPlayerSkillClick(index); });
  onJoy_ = IOActionFunc::ActionJoyMove.Add([this](engine::Vector2 dir) { OnPlayerJoyMove(dir); });
}

void Combat_ActionPlayer::OnPlayerJoyMove(engine::Vector2 dir) {
  if (!role) return;
  engine::Vector3 v(dir.y, 0, dir.x);
  if (engine::Camera* cam = engine::Camera::main())
    v = engine::Quaternion::Euler(0, cam->transform()->eulerAngles().y, 0) * v;
  if (v.x == 0 && v.z == 0)
    role->StopMove();
  else
    role->Move(v);
}

void Combat_ActionPlayer::OnPlayerAttackClick() {
  if (role) role->Attack();
}

void Combat_ActionPlayer::OnPlayerSkillClick(int index) {
  if (role) role->UseSkill(index);
}

}  // namespace game
