#pragma once
// The mode line of the match: fighters left, time left or the score.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

class UIIOModeText : public engine::Component {
 public:
  engine::ObjectRef<engine::Text> txtModeValue;
  bool isShowing = false;

  void SetText(const std::string& text);
  void Hide();
};

}  // namespace game
