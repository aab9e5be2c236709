#pragma once
// The privacy notice the quick-game hosts require, its full text, and the small menu button
// that brings the notice back. The templates bind their buttons to the handlers by name.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

class UIPrivatePanel : public engine::Component {
 public:
  engine::ObjectRef<engine::Text> txtTitle1;
  engine::ObjectRef<engine::Text> txtTitle2;
  // "Do not ask again".
  engine::ObjectRef<engine::Toggle> togQue;
  engine::ObjectRef<engine::Button> btnAgree;
  engine::ObjectRef<engine::Button> btnDisAgree;
  engine::ObjectRef<engine::Button> btnOpenPrivateText;

  UIPrivatePanel();
  // Greets the player with the game's display name ("Name" of the advert-id document).
  void Awake() override;

  // Keeps the toggle's state under "isNoMorePrivateQue" (1 ticked, 0 not) and closes.
  void OnAgreeClick();
  // The game cannot be played without agreeing: it exits through the host.
  void OnDisAgreeClick();
  void OnOpenPrivateTextClick();
};

class UIPrivateTextPanel : public engine::Component {
 public:
  engine::ObjectRef<engine::Button> btnClosePrivateText;

  UIPrivateTextPanel();
  void OnClosePrivateTextClick();
};

// The privacy button on the menu.
class UIbtnPrivate : public engine::Component {
 public:
  UIbtnPrivate();
  void OnClick();
};

}  // namespace game
