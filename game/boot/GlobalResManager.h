#pragma once
// Pictures shared by the panels, set in the scene on "Main".
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

class GlobalResManager : public engine::Component {
 public:
  static GlobalResManager* Instance();

  std::vector<engine::AssetRef<engine::Sprite>> RoleHeadSprites;  // one head per role index
  std::vector<engine::AssetRef<engine::Sprite>> HeadColorSprites;
};

}  // namespace game
