#pragma once
// The division panel ("IODivPanel" under "Canvas"): the player's division between the one
// below and the one above, its stars and the progress to the next, as of the menu's loading.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIIODivPanel : public engine::Component {
 public:
  static UIIODivPanel* Instance();

  engine::ObjectRef<engine::Button> btnClose;
  engine::ObjectRef<engine::Image> imgDivLast;
  engine::ObjectRef<engine::Image> imgDivCur;
  engine::ObjectRef<engine::Image> imgDivNext;
  engine::ObjectRef<engine::Text> txtDivName;
  engine::ObjectRef<engine::Text> txtDivKingStar;
  std::vector<engine::ObjectRef<engine::Image>> imgDivStar;
  engine::ObjectRef<engine::Image> imgDivProgress;  // filled to the progress within the division

  void onBtnCloseClick();

  void Start() override;
};

}  // namespace game
