#include "game/ui/match/UIIOGamePanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSingleton.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "game/boot/GameSceneManager.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/match/IOGamingController.h"
#include "game/match/MatchScreen.h"
#include "game/platform/Sound.h"
#include "game/ui/match/MatchWidgets.h"
#include "game/ui/match/UIIO3DHPBar.h"

namespace game {

ARENA_COMPONENT(UIIOGamePanel) {
  type.Field("imgHPBar", &UIIOGamePanel::imgHPBar);
  type.Field("txtKillCount", &UIIOGamePanel::txtKillCount);
  type.Field("imgRoleHead", &UIIOGamePanel::imgRoleHead);
  type.Field("btnAttack", &UIIOGamePanel::btnAttack);
  type.Field("btnSkill1", &UIIOGamePanel::btnSkill1);
  type.Field("btnSkill2", &UIIOGamePanel::btnSkill2);
  type.Field("imgSkill1", &UIIOGamePanel::imgSkill1);
  type.Field("imgSkill2", &UIIOGamePanel::imgSkill2);
  type.Field("imgSkill1Lock", &UIIOGamePanel::imgSkill1Lock);
  type.Field("imgSkill2Lock", &UIIOGamePanel::imgSkill2Lock);
  type.Field("txtSkill1ColdTime", &UIIOGamePanel::txtSkill1ColdTime);
  type.Field("txtSkill2ColdTime", &UIIOGamePanel::txtSkill2ColdTime);
  type.Field("panelGaming", &UIIOGamePanel::panelGaming);
  type.Field("imgStartCount", &UIIOGamePanel::imgStartCount);
  type.Field("imgRelive", &UIIOGamePanel::imgRelive);
  type.Field("imgModeText", &UIIOGamePanel::imgModeText);
  type.Field("imgKillCue", &UIIOGamePanel::imgKillCue);
  type.Field("panelTextFly", &UIIOGamePanel::panelTextFly);
  type.Field("imgNormalCue", &UIIOGamePanel::imgNormalCue);
}

namespace {
using match_widgets::SetShown;

constexpr engine::Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

engine::SceneSingleton<UIIOGamePanel>& UIIOGamePanelLookup() {
  static engine::SceneSingleton<UIIOGamePanel> lookup("Canvas", "IOGamePanel");
  return lookup;
}

// The referee's calls reach the HUD of whatever arena is live.
template <typename W>
W* HudWidget(engine::ObjectRef<W> UIIOGamePanel::*member) {
  UIIOGamePanel* hud = UIIOGamePanel::Instance();
  return hud ? (hud->*member).get() : nullptr;
}

void InstallMatchScreen() {
  MatchScreen& s = MatchScreen::Current();
  s.hpBar = [](float fraction) {
    if (UIIOGamePanel* hud = UIIOGamePanel::Instance()) hud->UpdateHPBar(fraction);
  };
  s.killCount = [](int count) {
    if (UIIOGamePanel* hud = UIIOGamePanel::Instance()) hud->UpdateKillCount(count);
  };
  s.skillCD = [](int slot, float seconds, bool finished) {
    if (UIIOGamePanel* hud = UIIOGamePanel::Instance()) hud->UpdateSkillCD(slot, seconds, finished);
  };
  s.useSkill = [](int slot, float seconds) {
    if (UIIOGamePanel* hud = UIIOGamePanel::Instance()) hud->UseSkill(slot, seconds);
  };
  s.roundOver = [] {
    if (UIIOGamePanel* hud = UIIOGamePanel::Instance()) hud->ShowRoundOver();
  };
  s.relive = [](float seconds) {
    if (UIIOReliveImage* w = HudWidget(&UIIOGamePanel::imgRelive)) w->Relive(seconds);
  };
  s.reliveTimer = [](float seconds) {
    if (UIIOReliveImage* w = HudWidget(&UIIOGamePanel::imgRelive)) w->UpdateReliveTimerText(seconds);
  };
  s.reliveHide = [] {
    if (UIIOReliveImage* w = HudWidget(&UIIOGamePanel::imgRelive)) w->Hide();
  };
  s.modeText = [](const std::string& text) {
    if (UIIOModeText* w = HudWidget(&UIIOGamePanel::imgModeText)) w->SetText(text);
  };
  s.modeHide = [] {
    if (UIIOModeText* w = HudWidget(&UIIOGamePanel::imgModeText)) w->Hide();
  };
  s.killCue = [](const IODataRoundPlayer& killer, const IODataRoundPlayer& fallen) {
    if (UIIOKillCue* w = HudWidget(&UIIOGamePanel::imgKillCue)) w->Show(killer, fallen);
  };
  s.flyText = [](const std::string& text, engine::Vector3 worldPos) {
    if (UIIOTextFlyPanel* w = HudWidget(&UIIOGamePanel::panelTextFly)) w->CreateText(text, 0, worldPos);
  };
  s.initBar = [](engine::GameObject* bar, const std::string& name, engine::Transform* target, bool friendly) {
    if (UIIO3DHPBar* widget = bar->GetComponent<UIIO3DHPBar>()) widget->Init(name, target, friendly);
  };
  s.updateBar = [](engine::GameObject* bar, float fraction) {
    if (UIIO3DHPBar* widget = bar->GetComponent<UIIO3DHPBar>()) widget->UpdateHPBar(fraction);
  };
}
[[maybe_unused]] const bool kScreenInstalled = (InstallMatchScreen(), true);

void Tint(engine::Image* icon, bool ready) {
  if (icon) icon->color = ready ? engine::Color::white() : kGrey;
}

void ShowObject(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// One decimal, rounded as the number format "0.0" rounds (half away from zero).
std::string OneDecimal(float seconds) {
  // The last step of a cool-down lands a hair below zero, which rounds to -0; it reads 0.0.
  double rounded = std::round(static_cast<double>(seconds) * 10.0) / 10.0;
  if (rounded == 0.0) rounded = 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", rounded);
  return buf;
}
}  // namespace

UIIOGamePanel* UIIOGamePanel::Instance() { return UIIOGamePanelLookup().Get(); }

UIIOGamePanel::SkillSlot UIIOGamePanel::Slot(int skillIndex) const {
  if (skillIndex == 0) return {btnSkill1.get(), imgSkill1.get(), imgSkill1Lock.get(), txtSkill1ColdTime.get()};
  return {btnSkill2.get(), imgSkill2.get(), imgSkill2Lock.get(), txtSkill2ColdTime.get()};
}

void UIIOGamePanel::UpdateHPBar(float lifepercent) {
  if (imgHPBar) imgHPBar->SetFillAmount(lifepercent);
}

void UIIOGamePanel::UpdateKillCount(int count) {
  if (txtKillCount) txtKillCount->text = "击杀 " + std::to_string(count);
}

void UIIOGamePanel::UseSkill(int skillIndex, float) {
  SkillSlot s = Slot(skillIndex);
  ShowObject(s.coldTime, true);
  Tint(s.icon, false);
}

void UIIOGamePanel::UpdateSkillCD(int skillIndex, float timer, bool finish) {
  SkillSlot s = Slot(skillIndex);
  if (finish) {
    Tint(s.icon, true);
    ShowObject(s.coldTime, false);
  } else if (s.coldTime) {
    s.coldTime->text = OneDecimal(timer);
  }
}

bool UIIOGamePanel::AcceptsPlayerInput() {
  if (!IOManagerData::RoundData || IOManagerData::RoundData->GameState != IOGameState::Gaming) return false;
  IOGamingController* referee = IOGamingController::Instance();
  return referee && !referee->isPlayerReliving(0);
}

void UIIOGamePanel::OnEnable() {
  UpdateHPBar(1);
  UpdateKillCount(0);
  if (!IOManagerData::RoundData || IOManagerData::RoundData->roundPlayer.empty()) {
    engine::Log::Warning("UIIOGamePanel: shown without a round; the HUD stays as it is");
    return;
  }
  // Full at the start of a round, unless the mode gave the fighters no Life.
  UpdateHPBar(IOGamingController::HPFraction(IOManagerData::RoundData->roundPlayer[0]));
  const IODataRoundPlayer& human = IOManagerData::RoundData->roundPlayer[0];
  match_widgets::SetSprite(imgRoleHead.get(), IOStaticRes::SprRole(), human.roleIndex);
  SetShown(btnSkill1, false);
  SetShown(btnSkill2, false);
  IOGamingController* referee = IOGamingController::Instance();
  for (int k = 0; k < 2 && static_cast<size_t>(k) < human.skillIndex.size(); ++k) {
    SkillSlot s = Slot(k);
    ShowObject(s.button, true);
    ShowObject(s.coldTime, false);
    ShowObject(s.lock, false);
    match_widgets::SetSprite(s.icon, IOStaticRes::SprSkill(), human.skillIndex[static_cast<size_t>(k)]);
    Tint(s.icon, true);
    if (referee && referee->isSkillLock(0, k)) {
      ShowObject(s.lock, true);
      Tint(s.icon, false);
    }
  }
  if (imgStartCount) imgStartCount->StartCount();
  if (referee) referee->UpdateModeText();
}

void UIIOGamePanel::Start() {
  if (btnAttack) btnAttack->onClick.AddListener([this] { onBtnAttackClick(); });
  if (btnSkill1) btnSkill1->onClick.AddListener([this] { onBtnSkill1Click(); });
  if (btnSkill2) btnSkill2->onClick.AddListener([this] { onBtnSkill2Click(); });
}

void UIIOGamePanel::onBtnAttackClick() {
  IOToolSound::PlayEffect("IOClick");
  if (AcceptsPlayerInput()) IOActionFunc::InvokeAttackClick();
}

void UIIOGamePanel::onBtnSkill1Click() {
  IOToolSound::PlayEffect("IOClick");
  if (AcceptsPlayerInput()) IOActionFunc::InvokeSkillClick(0);
}

void UIIOGamePanel::onBtnSkill2Click() {
  IOToolSound::PlayEffect("IOClick");
  if (AcceptsPlayerInput()) IOActionFunc::InvokeSkillClick(1);
}

void UIIOGamePanel::ShowRoundOver() { StartRoutine(RoundOver()); }

engine::Routine UIIOGamePanel::RoundOver() {
  IOToolSound::PlayEffect("IORoundOver");
  SetShown(panelGaming, false);
  if (imgNormalCue) imgNormalCue->Show(0);
  co_await engine::WaitForSeconds(2.5f);
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadScene("End");
}

}  // namespace game
