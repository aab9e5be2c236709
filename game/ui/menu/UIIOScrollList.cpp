#include "game/ui/menu/UIIOScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

ARENA_COMPONENT(UIIOScrollList) {
  type.Field("rowPitch", &UIIOScrollList::rowPitch);
  type.Field("firstRow", &UIIOScrollList::firstRow);
}

int UIIOScrollList::RowCount() const { return transform()->childCount(); }

int UIIOScrollList::VisibleRows() const {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect || rowPitch <= 0) return RowCount();
  return std::max(1, static_cast<int>(std::floor(rect->rect().height / rowPitch + 0.001f)));
}

void UIIOScrollList::ScrollTo(int row) {
  firstRow = std::clamp(row, 0, std::max(0, RowCount() - VisibleRows()));
  Layout();
}

void UIIOScrollList::Layout() {
  const int visible = VisibleRows();
  const int count = RowCount();
  firstRow = std::clamp(firstRow, 0, std::max(0, count - visible));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* row = transform()->GetChild(i)->gameObject();
    const int slot = i - firstRow;
    const bool shown = slot >= 0 && slot < visible;
    if (row->activeSelf() != shown) row->SetActive(shown);
    if (auto* rect = row->GetComponent<engine::RectTransform>()) {
      rect->SetAnchors({0.5f, 1}, {0.5f, 1});
      rect->SetPivot({0.5f, 1});
      rect->SetAnchoredPosition({0, -static_cast<float>(slot) * rowPitch});
    }
  }
  laidOutRows_ = count;
  laidOutFirst_ = firstRow;
}

void UIIOScrollList::LateUpdate() {
  if (laidOutRows_ != RowCount() || laidOutFirst_ != firstRow) Layout();
}

void UIIOScrollList::OnPointerDown(const engine::PointerEventData&) { dragFrom_ = firstRow; }

void UIIOScrollList::OnDrag(const engine::PointerEventData& e) {
  auto* rect = GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  // Dragging up brings the lower rows into view.
  const float units = (e.position.y - e.pressPosition.y) / scale;
  ScrollTo(dragFrom_ + static_cast<int>(std::lround(units / rowPitch)));
}

}  // namespace game
