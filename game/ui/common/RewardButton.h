#pragma once
// The buttons that pay after a rewarded video (the gift wheel, the coin offer, the tripled
// round reward). On a host without rewarded videos (QQ) such a button says so and cannot be
// pressed, instead of doing nothing when tapped.
namespace engine {
class Button;
}

namespace game {

// What the button says on a host without rewarded videos.
inline constexpr const char* kNoRewardedVideo = "暂无视频广告";

// Leaves the button as the scene made it when the host has rewarded videos; otherwise greys
// it, hides its video mark ("ico") and writes kNoRewardedVideo on its label ("txt").
void ShowRewardButton(engine::Button* button);

}  // namespace game
