/*
 * Keeps a life bar above its target and turns it to the camera each frame. Init chooses the
 * picture by team and sets the target, and until then Update does nothing.
 */
#include "game/ui/match/UIIO3DHPBar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/data/IOManagerData.h"

namespace game {

ARENA_COMPONENT(UIIO3DHPBar) {
  type.Field("imgHPBar", &UIIO3DHPBar::imgHPBar);
  type.Field("imgHPBarEnemyTeam", &UIIO3DHPBar::imgHPBarEnemyTeam);
  type.Field("imgHPBarFriendTeam", &UIIO3DHPBar::imgHPBarFriendTeam);
  type.Field("txtName", &UIIO3DHPBar::txtName);
  type.Field("scale", &UIIO3DHPBar::scale);
  type.Field("offset", &UIIO3DHPBar::offset);
}

engine::Camera* UIIO3DHPBar::camera() {
  // One reference shared by all bars, so the main camera is looked up once, not per bar.
  static engine::ObjectRef<engine::Camera> cached;
  if (!cached) cached.Reset(engine::Camera::main());
  return cached.get();
}

void UIIO3DHPBar::Init(const std::string& name, engine::Transform* target, bool isSameTeam) {
  // Must come before UpdateHPBar, which fills whichever picture imgHPBar refers to.
  imgHPBar = isSameTeam ? imgHPBarFriendTeam : imgHPBarEnemyTeam;
  if (imgHPBar) imgHPBar->gameObject()->SetActive(true);
  UpdateHPBar(1);
  if (txtName) txtName->text = name;
  followTarget.Reset(target);
  const auto& bar = IOManagerData::SettingData().HPBarSetting;
  scale = bar.scale;
  offset = bar.offset;
  transform()->SetLocalScale({scale, scale, scale});
}

void UIIO3DHPBar::UpdateHPBar(float percent) {
  if (imgHPBar) imgHPBar->SetFillAmount(percent);
}

void UIIO3DHPBar::Update() {
  if (!followTarget) return;
  engine::Transform* t = transform();
  t->SetPosition(followTarget->position() + offset);
  if (engine::Camera* cam = camera()) {
    engine::Vector3 c = cam->transform()->position();
    // Aims at the camera's x and z but the bar's own height, so the bar turns without tilting.
    t->LookAt({c.x, t->position().y, c.z});
  }
}

}  // namespace game
