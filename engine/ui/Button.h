#pragma once
// A button: a click raises onClick, when the button is active, enabled and interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;

  // Clicks the button from code as a finger would: nothing happens when it is hidden,
  // disabled or not interactable. True when the click went through.
  bool Click();

  void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
