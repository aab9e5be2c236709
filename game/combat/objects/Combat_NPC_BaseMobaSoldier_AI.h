#pragma once
// A soldier's brain, on the fixed step while the round is played: without a target it looks
// for a fighter within its finding range and otherwise walks the lane's waypoints; with one it
// chases and strikes it until its time for that target runs out or the target falls, then
// goes back to the waypoint it was heading for. Something right in front of it is struck
// instead of walked into.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "game/combat/core/Combat_BaseOBJ.h"

namespace game {

class Combat_NPC_BaseMobaSoldier;

class Combat_NPC_BaseMobaSoldier_AI : public engine::Component {
 public:
  engine::ObjectRef<Combat_NPC_BaseMobaSoldier> role;
  float rayOffY = 1.5f;               // height of the probe ahead above the soldier's feet
  float rayLenDis = 5;                // its length
  std::vector<engine::Vector3> path;  // the lane, in world coordinates
  int currentPathIndex = 0;
  float currentAttackTargetTimer = 0;
  float currentAttackTargetTime = 0;
  engine::ObjectRef<Combat_BaseOBJ> currentTargetOBJ;

  // Initialises when attached.
  void Awake() override;
  void Init();
  void FixedUpdate() override;

  // The lane every soldier walks.
  static constexpr engine::Vector3 kLaneStart{-17, 0, -10};
  static constexpr engine::Vector3 kLaneEnd{-17, 0, 100};
  // A waypoint counts as reached this near.
  static constexpr float kWaypointReach = 0.5f;

 private:
  void MoveTo(engine::Vector3 point);
  float DrawFollowTime() const;
  // A target was chosen and not yet dropped (its object may have gone since).
  bool chasing_ = false;
};

}  // namespace game
