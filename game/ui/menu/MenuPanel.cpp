#include "game/ui/menu/MenuPanel.h"

#include "engine/core/ObjectRef.h"
#include "game/platform/ADManager.h"
#include "game/ui/common/UIIOOCAnim.h"
#include "game/ui/common/WidgetUtil.h"

namespace game::menu {

void OnClick(engine::Button* button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

void SetSprite(engine::Image* img, const IOStaticRes::SpriteList& list, int index) {
  if (img && index >= 0 && static_cast<size_t>(index) < list.size())
    img->sprite = SpriteRef(list[static_cast<size_t>(index)]);
}

void OpenPanel(engine::Component* panel) {
  if (panel) panel->gameObject()->SetActive(true);
}

void ClosePanel(engine::Component* panel, engine::Button* pressed, engine::GameObject* next) {
  if (!panel) return;
  if (auto* slide = panel->GetComponent<UIIOOCAnim>()) {
    slide->Close(pressed, next);
    return;
  }
  panel->gameObject()->SetActive(false);
  if (next) next->SetActive(true);
}

void AskRewardedVideo(engine::Component* panel, std::function<void()> paid) {
  engine::ObjectRef<engine::Component> alive(panel);
  ADManager::ShowReward([alive, paid = std::move(paid)] {
    if (alive) paid();
  });
}

std::string ModeDescription(const IODataSettingMode& mode) {
  const std::string fighters = std::to_string(mode.playerCount) + "人乱斗，";
  const std::string teams = std::to_string(mode.playerCount) + "人分两队，";
  const std::string target = std::to_string(mode.value);
  // The places of every mode follow the damage each fighter dealt; the rules only say when the
  // round ends.
  const std::string places = "\n按造成伤害排名";
  switch (mode.type) {
    case TypeGameMode::SingleChiken:
      return fighters + "倒下出局" + places;
    case TypeGameMode::SingleTimer:
      return fighters + "限时" + target + "秒" + places;
    case TypeGameMode::SingleKillCount:
      return fighters + "先拿" + target + "杀结束" + places;
    case TypeGameMode::TeamKillCount:
      return teams + "先拿" + target + "杀结束" + places;
    case TypeGameMode::TeamTimer:
      return teams + "限时" + target + "秒" + places;
    case TypeGameMode::TeamChiken:
      return teams + "一队全灭结束" + places;
    case TypeGameMode::Special:
      break;
  }
  return "";
}

}  // namespace game::menu
