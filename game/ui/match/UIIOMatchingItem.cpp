#include "game/ui/match/UIIOMatchingItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/match/round/IODataRoundPlayer.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/match/MatchWidgets.h"

namespace game {

ARENA_COMPONENT(UIIOMatchingItem) {
  type.Field("MoveSpeed", &UIIOMatchingItem::MoveSpeed);
  type.Field("imgItem", &UIIOMatchingItem::imgItem);
  type.Field("imgRole", &UIIOMatchingItem::imgRole);
  type.Field("imgDiv", &UIIOMatchingItem::imgDiv);
  type.Field("imgDivStar", &UIIOMatchingItem::imgDivStar);
  type.Field("txtDivKingStar", &UIIOMatchingItem::txtDivKingStar);
  type.Field("txtName", &UIIOMatchingItem::txtName);
  type.Field("miny", &UIIOMatchingItem::miny);
  type.Field("lerpoffvalue", &UIIOMatchingItem::lerpoffvalue);
}

// A new card waits above the board until it is filled. The moving part's own layout runs
// after this (children wake after their parent), so the height goes to its anchored position.
void UIIOMatchingItem::Awake() {
  if (!imgItem) return;
  if (auto* rect = imgItem->gameObject()->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({0, 750});
  else
    imgItem->transform()->SetLocalPosition({0, 750, 0});
}

void UIIOMatchingItem::Init(const IODataRoundPlayer& roundplayer) {
  match_widgets::SetSprite(imgRole.get(), IOStaticRes::SprRole(), roundplayer.roleIndex);
  IOUICommand::UpdateDivImage(imgDiv.get(), roundplayer.div);
  IOUICommand::UpdateDivBar(txtDivKingStar.get(), imgDivStar, roundplayer.div);
  if (txtName) txtName->text = roundplayer.playerName;
  isMove = true;
}

void UIIOMatchingItem::FixedUpdate() {
  if (!isMove || !imgItem) return;
  engine::Transform* t = imgItem->transform();
  engine::Vector3 p = t->localPosition();
  if (p.y >= 0) {
    t->SetLocalPosition(
        engine::Vector3::Lerp(p, {p.x, miny - lerpoffvalue, p.z}, engine::Time::fixedDeltaTime() * MoveSpeed));
  } else {
    t->SetLocalPosition({p.x, 0, p.z});
    isMove = false;
  }
}

}  // namespace game
