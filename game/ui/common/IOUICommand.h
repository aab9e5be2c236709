#pragma once
// The routines that fill the shared widgets (coins, role name and stars, division badge and
// stars, role properties and skills) from the player's record. -1 as a role or division
// argument means the player's current role or division points.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class IOUICommand {
 public:
  using Images = std::vector<engine::ObjectRef<engine::Image>>;

  IOUICommand() = delete;

  static void UpdateCoinBar(engine::Text* txtCoin);
  static void UpdateRoleBar(engine::Text* txtRoleName, const Images& imgRoleStar, int roleIndex);
  static void UpdateDivBar(engine::Text* txtDivKingStar, const Images& imgDivStar, int div);
  static void UpdateDivImage(engine::Image* imgDiv, int div);
  static void UpdateRolePropertyBoard(int currentChooseIndex, engine::Text* txtPropertyAttack,
                                      engine::Text* txtPropertyDefense, engine::Text* txtPropertyLife);
  static void UpdateRoleSkillBoard(int currentChooseIndex, engine::Image* imgSkill1, engine::Image* imgSkill2,
                                   engine::Text* txtSkillNeedLevel1, engine::Text* txtSkillNeedLevel2,
                                   engine::Image* imgSkill1BG, engine::Image* imgSkill2BG);
  // The mode panel's find-match button, for the script logic; null when the scene has no
  // "IOModePanel" under "Canvas" or it has no such button.
  static engine::Button* GetBtnFindMatch();
  // The end panel's refuse button ("IOEndPanel/btnRefuse" under "Canvas"), for the script
  // logic; null outside the end scene.
  static engine::Button* GetBtnEnd();
};

}  // namespace game
