#pragma once
// The dim star slots drawn behind a row of division stars ("<row>Slots", a sibling of the
// stars' row): shown while the division counts up to five stars, hidden in the top division,
// whose one middle star and count stand alone.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"

namespace game {

void ShowDivStarSlots(const std::vector<engine::ObjectRef<engine::Image>>& imgDivStar, int div);

}  // namespace game
