/*
 * Finds the slots object by name from the first star image and shows it below the top division; if
 * any link of that path is absent, nothing changes.
 */
#include "game/ui/common/DivStarSlots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/IOManagerData.h"
#include "game/progression/IOToolDiv.h"

namespace game {

void ShowDivStarSlots(const std::vector<engine::ObjectRef<engine::Image>>& imgDivStar, int div) {
  if (imgDivStar.empty() || !imgDivStar[0]) return;
  engine::Transform* row = imgDivStar[0]->transform()->parent();
  engine::Transform* holder = row ? row->parent() : nullptr;
  if (!holder) return;
  // The slots sit beside the row, so the search starts one level up: a row named "Stars" looks for
  // "StarsSlots".
  engine::Transform* slots = holder->Find(row->gameObject()->name() + "Slots");
  if (!slots) return;
  if (div == -1) div = IOManagerData::CurrentData().Division();
  slots->gameObject()->SetActive(IOToolDiv::GetDivType(div) != TypeDiv::王者);
}

}  // namespace game
