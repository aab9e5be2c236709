/*
 * Writes the player's saved progress into widgets that the caller passes in, and gives scripts
 * access to two buttons. The Update routines first replace -1 with the current role or division,
 * then read the record, the settings and the progression rules. They keep no state, so a widget
 * shows the values of the last call and must be updated again after the record changes. The button
 * getters search the live scene at each call.
 */
#include "game/ui/common/IOUICommand.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBindings.h"
#include "game/data/IOManagerData.h"
#include "game/progression/IOToolDiv.h"
#include "game/progression/IOToolRole.h"
#include "game/progression/IOToolSkill.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/WidgetUtil.h"

namespace game {

// The buttons the script logic hooks its own behaviour to, and a way to listen to them:
// IOUICommand.AddClick(IOUICommand.GetBtnEnd(), function() ... end).
ARENA_LUA_CLASS(IOUICommand, "IOUICommand") {
  cls.Static("GetBtnFindMatch", &IOUICommand::GetBtnFindMatch)
      .Static("GetBtnEnd", &IOUICommand::GetBtnEnd)
      .Static("AddClick", [](engine::Button* button, engine::LuaFunction fn) {
        // A script gets false when the button is absent from the scene or no function was given,
        // and nothing is hooked up.
        if (!button || !fn) return false;
        // The lambda holds its own copy of fn, so the listener does not depend on this call's
        // argument. Each AddClick adds another listener, so hooking twice runs the script twice
        // per click.
        button->onClick.AddListener([fn] { fn.Call(); });
        return true;
      });
}

namespace {

int RoleOrCurrent(int roleIndex) {
  return roleIndex == -1 ? IOManagerData::CurrentData().CurrentRoleIndex() : roleIndex;
}
int DivOrCurrent(int div) { return div == -1 ? IOManagerData::CurrentData().Division() : div; }

// Five points fill a tier up to 20, and everything from there on is the top one: 4 gives 0, 5
// gives 1, 19 gives 3, 37 gives 4. A negative value gives 0.
int Tier(int div) { return div < 5 ? 0 : div < 10 ? 1 : div < 15 ? 2 : div < 20 ? 3 : 4; }

}  // namespace

void IOUICommand::UpdateCoinBar(engine::Text* txtCoin) {
  if (txtCoin) txtCoin->text = std::to_string(IOManagerData::CurrentData().Coin());
}

void IOUICommand::UpdateRoleBar(engine::Text* txtRoleName, const Images& imgRoleStar, int roleIndex) {
  int role = RoleOrCurrent(roleIndex);
  if (txtRoleName) txtRoleName->text = IOManagerData::GetSettingRoleByIndex(role).Name;
  int level = IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(role)).level;
  // Levels count from 0 while stars count from 1, hence the <=: level 0 shows one star and level 2
  // shows three. Stars above the level are hidden, so a reused row is corrected too.
  for (size_t i = 0; i < imgRoleStar.size(); ++i) SetShown(imgRoleStar[i].get(), static_cast<int>(i) <= level);
}

void IOUICommand::UpdateDivBar(engine::Text* txtDivKingStar, const Images& imgDivStar, int div) {
  div = DivOrCurrent(div);
  // Everything is hidden first because the two layouts below show different parts, and the widgets
  // may still hold the other one from an earlier call.
  for (const auto& star : imgDivStar) SetShown(star.get(), false);
  SetShown(txtDivKingStar, false);
  int stars = IOToolDiv::GetDivStarCount(div);
  if (Tier(div) == 4) {
    SetShown(txtDivKingStar, true);
    if (txtDivKingStar) txtDivKingStar->text = "X" + std::to_string(stars);
    // Index 2 is the middle of a five-star row; the count is written beside it as "X" and a
    // number.
    if (imgDivStar.size() > 2) SetShown(imgDivStar[2].get(), true);
    return;
  }
  // The second bound protects a row with fewer images than the division has stars.
  for (int i = 0; i < stars && i < static_cast<int>(imgDivStar.size()); ++i)
    SetShown(imgDivStar[static_cast<size_t>(i)].get(), true);
}

void IOUICommand::UpdateDivImage(engine::Image* imgDiv, int div) {
  if (!imgDiv) return;
  const auto& badges = IOStaticRes::SprDiv();
  // Tier returns 0 to 4, which matches the five badges that SprDiv loads, so at() stays in range
  // for any division.
  imgDiv->sprite = SpriteRef(badges.at(static_cast<size_t>(Tier(DivOrCurrent(div)))));
}

void IOUICommand::UpdateRolePropertyBoard(int currentChooseIndex, engine::Text* txtPropertyAttack,
                                          engine::Text* txtPropertyDefense, engine::Text* txtPropertyLife) {
  int role = RoleOrCurrent(currentChooseIndex);
  // The board shows the saved level of the chosen role, even when that role is not the one
  // currently in use.
  int level = IOManagerData::CurrentData().RoleData().at(static_cast<size_t>(role)).level;
  if (txtPropertyAttack) txtPropertyAttack->text = "=  " + std::to_string(IOToolRole::GetPropertyAttack(role, level));
  if (txtPropertyDefense)
    txtPropertyDefense->text = "=  " + std::to_string(IOToolRole::GetPropertyDefense(role, level));
  if (txtPropertyLife) txtPropertyLife->text = "=  " + std::to_string(IOToolRole::GetPropertyLife(role, level));
}

void IOUICommand::UpdateRoleSkillBoard(int currentChooseIndex, engine::Image* imgSkill1, engine::Image* imgSkill2,
                                       engine::Text* txtSkillNeedLevel1, engine::Text* txtSkillNeedLevel2,
                                       engine::Image* imgSkill1BG, engine::Image* imgSkill2BG) {
  int role = RoleOrCurrent(currentChooseIndex);
  // Both backgrounds start hidden and the loop shows one per skill, so a role with a single skill
  // leaves the second hidden. Icons and level texts of an unused slot are not touched.
  SetShown(imgSkill1BG, false);
  SetShown(imgSkill2BG, false);
  engine::Image* icons[2] = {imgSkill1, imgSkill2};
  engine::Text* needs[2] = {txtSkillNeedLevel1, txtSkillNeedLevel2};
  engine::Image* bgs[2] = {imgSkill1BG, imgSkill2BG};
  const auto& slots = IOManagerData::GetSettingRoleByIndex(role).SkillTypeIndexes;
  // The board has two places; further skills of a role are not displayed.
  for (size_t i = 0; i < slots.size() && i < 2; ++i) {
    const auto& skillIcons = IOStaticRes::SprSkill();
    size_t skill = static_cast<size_t>(slots[i]);
    // A skill index past the loaded icons clears the picture instead of reading outside the list.
    if (icons[i]) icons[i]->sprite = SpriteRef(skill < skillIcons.size() ? skillIcons[skill] : nullptr);
    SetShown(bgs[i], true);
    if (IOToolSkill::isSkillUnlock(role, static_cast<int>(i))) {
      // The tint is set in both branches because the same icon is reused as the player browses
      // roles; otherwise a grey from a locked skill would stay.
      if (icons[i]) icons[i]->color = engine::Color::white();
      SetShown(needs[i], false);
    } else {
      if (icons[i]) icons[i]->color = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
      // The text counts stars, one more than the 0-based level: UnlockLevel 2 reads "3星".
      SetShown(needs[i], true);
      if (needs[i])
        needs[i]->text =
            std::to_string(IOToolSkill::GetSkillSettingData(role, static_cast<int>(i)).UnlockLevel + 1) + "星";
    }
  }
}

namespace {
// A button of a panel by its place under "Canvas"; the panels themselves sit above this file.
engine::Button* CanvasButton(const char* path) {
  // Each step may come back null, and the result is then null, so callers must check it before
  // use.
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  engine::Transform* button = canvas ? canvas->transform()->Find(path) : nullptr;
  return button ? button->gameObject()->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

engine::Button* IOUICommand::GetBtnFindMatch() { return CanvasButton("IOModePanel/btnFindMatch"); }

engine::Button* IOUICommand::GetBtnEnd() { return CanvasButton("IOEndPanel/btnRefuse"); }

}  // namespace game
