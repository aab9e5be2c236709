#pragma once
// The strike an animation event describes: "HitType=Sector;Distance=3;Angle=60;IsHit=1".
// Pairs of a key and a value joined by "=", separated by ";". HitType is "Circle" or
// "Sector"; Distance and Angle are decimal numbers, widened by the fighter's offsets when
// given; IsHit 1 is a heavy hit. Other keys are ignored and a key given twice takes its last
// value. A pair without "=", or a number that is not a decimal number, spoils the strike.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/combat/core/CombatTypes.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
}  // namespace engine

namespace game {

struct StrikeString {
  // False when the strike is spoilt (`error` says why) or names no shape.
  bool strikes = false;
  Combat_ColCheckType type = Combat_ColCheckType::Circle;
  float distance = 0;  // a missing key stays 0, without the offset
  float angle = 0;
  bool isHit = false;
  // Why the text cannot be read; empty when it can (even if it names no shape).
  std::string error;

  static StrikeString Parse(std::string_view text, float offsetDistance, float offsetAngle);
  // The strike of a fighter's animation event. A spoilt one strikes nothing and is logged
  // with the clip that plays and the fighter, once per clip and text, so a bad animation file
  // is found without a warning on every blow.
  static StrikeString OfEvent(const std::string& text, float offsetDistance, float offsetAngle,
                              const engine::Animator* animator, const engine::GameObject& fighter);
  // How far the farthest strike of a state reaches: the strikes its clip raises through
  // `eventName`, widened by `offsetDistance` as the fighter widens them; 0 when the state is
  // missing or strikes nothing readable.
  static float ReachOfState(const engine::AnimatorController& controller, std::string_view state,
                            std::string_view eventName, float offsetDistance);
};

// The reaches of the states of one fighter's animation, each read from its clip once: the
// clips stay as they are while the fighter lives, and a bot asks every step.
class StrikeReaches {
 public:
  float Of(const engine::AnimatorController& controller, std::string_view state, std::string_view eventName,
           float offsetDistance);

 private:
  const engine::AnimatorController* controller_ = nullptr;
  float offset_ = 0;
  std::vector<std::pair<std::string, float>> known_;  // by state, for `controller_` and `offset_`
};

}  // namespace game
