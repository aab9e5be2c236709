#pragma once
// The matching screen ("IOMatchingPanel" under "Canvas"): fills the round with its fighters,
// deals their cards into the board one by one, then opens the arena.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"

namespace game {

class UIIOMatchingPanel : public engine::Component {
 public:
  static UIIOMatchingPanel* Instance();

  engine::ObjectRef<engine::Image> imgRankBoard;

  void OnEnable() override;

 private:
  engine::Routine Matching();
};

}  // namespace game
