#pragma once
// `arena --debug FightFigures`: a development aid that watches every round of the run from
// the fixed step and logs how the fight went, a line per round and the running figures per
// mode, so many seeded rounds (`--headless --autoplay N --seed S`) say how the bots and the
// arena behave:
//   - swings: combo steps begun by fighters on the bot brain, and how many of them had the
//     bot's target (or anything the strike could hurt) within the reach of that step's strike;
//   - skills: skills those fighters used, per bot and minute of play, and how many of them had
//     the target within the skill's reach;
//   - soldiers: the longest time one stood within half a unit of one spot while it still had
//     its lane to walk and no target within its striking range;
//   - early damage: rounds in which a fighter lost more than 30 % of its life in the first 5 s
//     of play, and the nearest two fighters when play began;
//   - vehicles: tanks and helicopters at the start of play, and those gone or broken 10 s in.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace game {

class Combat_Controller;

class FightFigures : public engine::Component {
 public:
  // Puts the watcher on an object that outlives the scenes; once a run.
  static void Install();

  void FixedUpdate() override;

  // Early damage counts this long into play, above this share of a fighter's life.
  static constexpr float kEarlySeconds = 5;
  static constexpr float kEarlyShare = 0.3f;
  static constexpr float kVehicleSeconds = 10;
  // A soldier that stays this near one spot stands still.
  static constexpr float kStillRadius = 0.5f;

 private:
  struct FighterWatch {
    const void* body = nullptr;  // the fighter object watched; a revival makes a new one
    int combo = 0;
    std::vector<float> cooldowns;
    int hp = 0;
    int lost = 0;  // life lost in the first seconds of play
  };
  struct SoldierWatch {
    engine::Vector3 anchor;
    float still = 0;
  };
  struct Tally {
    int rounds = 0;
    long swings = 0, swingsTargetInReach = 0, swingsAnythingInReach = 0;
    long skills = 0, skillsTargetInReach = 0;
    double botSeconds = 0;
    int earlyRounds = 0;
    std::vector<float> soldierStill, nearestPair;
    int vehicles = 0, vehiclesLost = 0;
  };

  void BeginRound(Combat_Controller* world);
  void WatchFighters(Combat_Controller* world, float dt);
  void WatchSoldiers(Combat_Controller* world, float dt);
  void EndRound();

  engine::ObjectRef<Combat_Controller> world_;
  std::string mode_;
  float played_ = 0;
  bool vehiclesCounted_ = false;
  std::map<int, FighterWatch> fighters_;
  std::map<const void*, SoldierWatch> soldiers_;
  Tally round_;
  float roundStill_ = 0;
  std::map<std::string, Tally> modes_;
  std::vector<const void*> vehicles_;
};

}  // namespace game
