#pragma once
// What the main menu's panels share: wiring a button, opening a panel, sliding one out, the
// rewarded-advert request that survives its panel, and what a mode's button says of its rules.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/IODataSetting.h"
#include "game/ui/common/IOStaticRes.h"

namespace game::menu {

// Calls `handler` on every click of the button (nothing when there is no button).
void OnClick(engine::Button* button, std::function<void()> handler);

// Entry `index` of a picture table; an index outside the table leaves the picture as it is.
void SetSprite(engine::Image* img, const IOStaticRes::SpriteList& list, int index);

// Shows a panel over what is on screen; its slide starts from the top.
void OpenPanel(engine::Component* panel);
// Slides a panel out and shows `next` once it is out of view; the pressed button stays hidden
// meanwhile when the panel tracks its current action button. A panel without a slide is
// hidden at once.
void ClosePanel(engine::Component* panel, engine::Button* pressed, engine::GameObject* next);

// Asks the host for a rewarded video through the reward dispatcher; `paid` runs on `panel`
// once the reward is earned, unless the panel is gone by then (the scene moved on).
template <class Panel>
void AskRewardedVideo(Panel* panel, void (Panel::*paid)());
void AskRewardedVideo(engine::Component* panel, std::function<void()> paid);

// What a player reads on the mode's button: when its round ends, from its rules and target,
// and, on a second line, that the places follow the damage dealt.
std::string ModeDescription(const IODataSettingMode& mode);

template <class Panel>
void AskRewardedVideo(Panel* panel, void (Panel::*paid)()) {
  AskRewardedVideo(panel, [panel, paid] { (panel->*paid)(); });
}

}  // namespace game::menu
