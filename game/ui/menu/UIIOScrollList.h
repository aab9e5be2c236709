#pragma once
// A column of rows in a window of fixed height, dragged up and down a row at a time: the rows
// are the object's children, stacked from its top edge; those that do not fit whole inside
// the window are hidden, so nothing spills over what lies around it.
#include "engine/core/Component.h"
#include "engine/ui/PointerTarget.h"

namespace game {

class UIIOScrollList : public engine::Component, public engine::PointerTarget {
 public:
  float rowPitch = 72;  // canvas units from one row's top to the next
  int firstRow = 0;     // the row shown at the top of the window

  // Rows that fit whole in the window.
  int VisibleRows() const;
  int RowCount() const;
  // Scrolls so that `row` is at the top, as far as the rows go.
  void ScrollTo(int row);
  // Places the rows again (also done each frame the row count has changed).
  void Layout();

  void LateUpdate() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;

 private:
  int laidOutRows_ = -1;
  int laidOutFirst_ = -1;
  int dragFrom_ = 0;
};

}  // namespace game
