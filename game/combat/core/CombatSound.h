#pragma once
// The fight's sound effects, played through the sound service when the game has one.
#include <string>

namespace game {

class CombatSound {
 public:
  CombatSound() = delete;
  static void Play(const std::string& name);
  // `prefix` followed by a uniform draw from [low, high): "Combat_Hit" + 1 or 2.
  static void PlayOneOf(const std::string& prefix, int low, int high);
};

}  // namespace game
