#pragma once
// The process-wide table of shared pictures, templates and the bot-name list, each loaded by
// resource path on first use and kept for the process. A missing picture leaves its entry
// empty; the others still load.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/ui/Sprite.h"

namespace game {

class IOStaticRes {
 public:
  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  IOStaticRes() = delete;

  static const SpriteList& SprDiv();            // division badges, index = tier 0..4
  static const SpriteList& SprDayCheckTitle();  // check-in day titles, index = day 0..6
  static const SpriteList& SprDayCheckType();   // 0 coins, 1 role
  static const SpriteList& SprRankHeadBG();     // ranks 1, 2, 3 and all others
  static const SpriteList& SprRole();           // one head per role of the settings
  static const SpriteList& SprSkill();          // one icon per skill of the settings
  static const SpriteList& SprKillCue();        // multi-kill badges 0..3
  static std::shared_ptr<engine::Template> ImgRankPlayer();
  static std::shared_ptr<engine::Template> ImgMatchingItem();
  static std::shared_ptr<engine::Template> IO3DHPBar();
  // The fighter's body of a role, for the menus' role models: "Prefabs/Combat/RoleBody"
  // followed by the role index, or the stand-in "Prefab/UI/RoleStandIn" while a role has none.
  static std::shared_ptr<engine::Template> RoleBody(int roleIndex);
  // The lines of "Text/FName", the one shared list (a shuffle reorders it for everyone).
  static std::vector<std::string>& StrNames();

  // Forgets every cache (tests bring their own assets).
  static void Reset();
};

}  // namespace game
