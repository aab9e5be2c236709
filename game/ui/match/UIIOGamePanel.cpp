#include "game/ui/match/UIIOGamePanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "game/boot/GameSceneManager.h"
#include "game/platform/Sound.h"
#include "game/ui/common/PanelInstance.h"
#include "game/ui/match/MatchWidgets.h"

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

PanelInstance<UIIOGamePanel>& Lookup() {
  static PanelInstance<UIIOGamePanel> lookup("IOGamePanel");
  return lookup;
}

void Tint(engine::Image* icon, bool ready) {
  if (icon) icon->color = ready ? engine::Color::white() : kGrey;
}

void ShowObject(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// One decimal, rounded as the number format "0.0" rounds (half away from zero).
std::string OneDecimal(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::round(static_cast<double>(seconds) * 10.0) / 10.0);
  return buf;
}
}  // namespace

UIIOGamePanel* UIIOGamePanel::Instance() { return Lookup().Get(); }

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

void UIIOGamePanel::ShowRoundOver() { StartRoutine(RoundOver()); }

engine::Routine UIIOGamePanel::RoundOver() {
  IOToolSound::PlayEffect("IORoundOver");
  SetShown(panelGaming, false);
  if (imgNormalCue) imgNormalCue->Show(0);
  co_await engine::WaitForSeconds(2.5f);
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadScene("End");
}

}  // namespace game
