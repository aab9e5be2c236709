#include "game/platform/quickgame/UIbtnVib.h"

#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"

namespace game {

ARENA_COMPONENT(UIbtnVib) {}

namespace {
constexpr engine::Color kOff{0.5f, 0.5f, 0.5f, 1};
}  // namespace

UIbtnVib::UIbtnVib() {
  RegisterHandler("OnClick", [this](const engine::EventArgs&) {
    IOToolSound::PlayEffect("IOClick");
    OnClick();
  });
}

void UIbtnVib::OnClick() {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
    prefs->SetData("isOpenVib", prefs->GetData("isOpenVib") != 1 ? 1 : 0);
  ShowState();
}

void UIbtnVib::ShowState() {
  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  std::optional<int> stored = prefs ? prefs->TryGetData("isOpenVib") : PlayerPrefsManager::kNeverWritten;
  // Storage out of reach is not a key never written: the player's choice stays as stored, and
  // the switch shows the first-run default meanwhile.
  int value = stored.value_or(1);
  if (prefs && stored == PlayerPrefsManager::kNeverWritten) {
    prefs->SetData("isOpenVib", 1);
    value = 1;
  }
  if (auto* image = GetComponent<engine::Image>()) image->color = value == 1 ? engine::Color::white() : kOff;
}

}  // namespace game
