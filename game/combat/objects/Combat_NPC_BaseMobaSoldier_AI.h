#pragma once
// A soldier's brain, on the fixed step while the round is played: without a target it looks
// for a fighter within its finding range and otherwise walks the lane's waypoints; with one it
// chases and strikes it until its time for that target runs out or the target falls, then
// goes back to the waypoint it was heading for. Something right in front of it, short of the
// point it walks to, is struck when the soldier's blow or shot would land on it from there (a
// living opponent within its striking range) and walked up to when the blow would land
// closer; anything else (a wall, an obstacle, a team-mate, the middle of a building out of a
// blow's reach) it steps around, or gives up its chase for its lane.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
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
  // How long a step aside round something in the way lasts.
  static constexpr float kDetourTime = 0.75f;

 private:
  void MoveTo(engine::Vector3 point);
  // Something it cannot harm stands in its way: a step aside (or back to its lane after a
  // chase), during which it looks for no one.
  void GoAround();
  void DropTarget();
  // A living opponent that this soldier's blows or bullets harm.
  bool Hurts(Combat_BaseOBJ* obj) const;
  // What a blow or shot at what the probe met would do: land from here, land once walked up
  // to, or never.
  enum class Blow { Lands, Closer, Never };
  Blow BlowAt(const engine::RaycastHit& hit) const;
  // How far the melee blow of its attack clip reaches, read once from its animation.
  float BlowReach() const;
  float DrawFollowTime() const;
  // A target was chosen and not yet dropped (its object may have gone since).
  bool chasing_ = false;
  // A step aside in progress: its way and the time left; the side taken last is tried first.
  engine::Vector3 detourDir_;
  float detourTimer_ = 0;
  float detourSide_ = 1;
  mutable float blowReach_ = -1;
};

}  // namespace game
