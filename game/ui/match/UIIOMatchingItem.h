#pragma once
// One fighter's card on the matching screen: head, division and name, dropping into the
// board from above.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct IODataRoundPlayer;

class UIIOMatchingItem : public engine::Component {
 public:
  float MoveSpeed = 20;
  bool isMove = false;
  engine::ObjectRef<engine::Image> imgItem;  // the part that slides
  engine::ObjectRef<engine::Image> imgRole;
  engine::ObjectRef<engine::Image> imgDiv;
  std::vector<engine::ObjectRef<engine::Image>> imgDivStar;
  engine::ObjectRef<engine::Text> txtDivKingStar;
  engine::ObjectRef<engine::Text> txtName;
  float miny = 0;
  float lerpoffvalue = 10;

  // Fills the card from a fighter and starts its slide.
  void Init(const IODataRoundPlayer& roundplayer);

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
