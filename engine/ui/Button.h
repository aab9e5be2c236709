#pragma once
// A button: a click raises onClick, when the button is active, enabled and interactable.
//
// At a desktop a key may press it as a finger would: `key` names the virtual button
// ("Back", "Attack", ...) whose key presses it, and the key presses it only while a finger
// could, shown, operable and not covered by what is drawn over it (see
// EventSystem::KeyedButtons).
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;
  // The virtual button whose key presses this one; empty for none.
  std::string key;

  // Clicks the button from code as a finger would: nothing happens when it is hidden,
  // disabled or not interactable. True when the click went through.
  bool Click();

  void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
