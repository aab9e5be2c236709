#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged with the new value.
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
 public:
  using ToggleEvent = UIEvent<bool>;
  ToggleEvent onValueChanged;
  // The tick mark: enabled while the toggle is on.
  ObjectRef<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Flips it from code as a finger would (nothing when not operable); true when it flipped.
  bool Click();

  void Awake() override { ShowState(); }
  void OnPointerClick(const PointerEventData&) override { Click(); }

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace engine
