#pragma once
// The kill notice: killer and victim by name and head, with a multi-kill badge and sound
// for the killer's run of kills since it last fell.
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/match/UIIOCueFade.h"

namespace game {

struct IODataRoundPlayer;

class UIIOKillCue : public UIIOCueFade {
 public:
  engine::ObjectRef<engine::Image> imgKillCue;
  engine::ObjectRef<engine::Text> txtSelfName;
  engine::ObjectRef<engine::Text> txtTarName;
  engine::ObjectRef<engine::Image> imgSelfRoleHead;
  engine::ObjectRef<engine::Image> imgTarRoleHead;

  // `self` has just felled `tar` (any two fighters).
  void Show(const IODataRoundPlayer& self, const IODataRoundPlayer& tar);
};

}  // namespace game
