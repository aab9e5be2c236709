#include "game/ui/match/UIIONormalCue.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/match/MatchWidgets.h"

namespace game {

ARENA_COMPONENT(UIIONormalCue) {
  type.Base<UIIOCueFade>();
  type.Field("imgCues", &UIIONormalCue::imgCues);
}

void UIIONormalCue::Show(int index) {
  for (auto& cue : imgCues) match_widgets::SetShown(cue, false);
  if (index >= 0 && static_cast<size_t>(index) < imgCues.size())
    match_widgets::SetShown(imgCues[static_cast<size_t>(index)], true);
  gameObject()->SetActive(true);
  showTimer = 2;
}

}  // namespace game
