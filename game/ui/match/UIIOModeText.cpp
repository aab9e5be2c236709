#include "game/ui/match/UIIOModeText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

ARENA_COMPONENT(UIIOModeText) { type.Field("txtModeValue", &UIIOModeText::txtModeValue); }

void UIIOModeText::SetText(const std::string& text) {
  if (!isShowing) {
    isShowing = true;
    gameObject()->SetActive(true);
  }
  if (txtModeValue) txtModeValue->text = text;
}

void UIIOModeText::Hide() {
  isShowing = false;
  gameObject()->SetActive(false);
}

}  // namespace game
