#include "game/ui/common/RewardButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/ADManager.h"

namespace game {

void ShowRewardButton(engine::Button* button) {
  if (!button || ADManager::HasRewardedVideo()) return;
  button->interactable = false;
  if (engine::Transform* mark = button->transform()->Find("ico")) mark->gameObject()->SetActive(false);
  engine::Transform* label = button->transform()->Find("txt");
  if (auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr) {
    text->text = kNoRewardedVideo;
    // The label stood beside the video mark; alone it takes the button's width.
    auto* rect = text->GetComponent<engine::RectTransform>();
    auto* frame = button->GetComponent<engine::RectTransform>();
    if (rect && frame) {
      rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
      rect->SetSizeDelta({frame->sizeDelta().x - 20, rect->sizeDelta().y});
    }
  }
}

}  // namespace game
