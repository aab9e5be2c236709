#pragma once
// Whether the human's touches count now: the round is being played and the human is not
// waiting to revive.
namespace game {

class HumanInput {
 public:
  HumanInput() = delete;
  static bool Accepted();
};

}  // namespace game
