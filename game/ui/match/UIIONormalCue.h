#pragma once
// A plain cue over the match (the round-over notice is cue 0), shown for two seconds.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/match/UIIOCueFade.h"

namespace game {

class UIIONormalCue : public UIIOCueFade {
 public:
  std::vector<engine::ObjectRef<engine::GameObject>> imgCues;

  void Show(int index);
};

}  // namespace game
