#pragma once
// The arena's registry of combat objects ("Combat_Controller", one per arena). It keeps no list
// of its own: it reads the three spawners' lists (fighters, NPCs, items, in that order, which
// decides ties) and answers who is alive, who is an enemy, who is nearest, who is a random
// target. It also holds the nine pairwise hit switches and the hit test: strikes are not
// physics contacts but a circle or sector around the striker, tested against every valid
// opponent's position.
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/combat/core/Combat_BaseOBJ.h"

namespace game {

class Combat_PlayerController;
class Combat_ItemController;
class Combat_NPCController;

class Combat_Controller : public engine::Component {
 public:
  // The distance that means no limit in every query.
  static constexpr float kNoLimit = -999;

  // The registry on the scene object "Combat_Controller"; null when the scene has none.
  static Combat_Controller* Instance();

  engine::ObjectRef<Combat_PlayerController> playerController;
  engine::ObjectRef<Combat_ItemController> itemController;
  engine::ObjectRef<Combat_NPCController> npcController;
  std::vector<std::string> makeColHidefloorName;
  std::vector<std::string> makeColMeshNoCovex;
  // Development aid: marker boxes at the reach of the strikes of "Player 0".
  bool OPENCOLTEST = false;
  engine::AssetRef<engine::Template> ColTESTBOX;
  // Hit switches, attacker kind × target kind.
  bool COL_PLAYER_PLAYER = true, COL_PLAYER_ITEM = true, COL_PLAYER_NPC = true;
  bool COL_ITEM_PLAYER = true, COL_ITEM_ITEM = true, COL_ITEM_NPC = true;
  bool COL_NPC_PLAYER = true, COL_NPC_ITEM = true, COL_NPC_NPC = true;

  // The match starts: the spawners place the fighters, then the items, then the NPCs on the
  // points the items left. A fight that cannot start (settings or arena at fault) is logged and the
  // round ended, so the game moves on to the end of the round.
  void Start() override;
  void MakeSceneCollider() {}

  // Queries; an empty list is "nothing". With no `self` every living object of the kinds.
  std::vector<Combat_BaseOBJ*> GetAliveOBJ(Combat_BaseOBJ* self, Combat_GetObjType gtype, bool passTeamCheck,
                                           bool passSelfDead, float distance) const;
  Combat_BaseOBJ* GetNearestOBJ(Combat_BaseOBJ* self, Combat_GetObjType gtype, bool passTeamCheck, bool passSelfDead,
                                float distance) const;
  Combat_BaseOBJ* GetRandOBJ(Combat_BaseOBJ* self, Combat_GetObjType gtype, bool passTeamCheck, bool passSelfDead,
                             float distance) const;
  // obj2 is a valid opponent of obj1: not itself, not a team mate, both alive, strictly nearer
  // than `distance` (unless kNoLimit). Fighters are team mates only where the round has
  // teams; the arena's own NPCs of one team are one army in every round and spare each other,
  // while fighting every fighter.
  bool isNoSameTeamAndAlive(Combat_BaseOBJ* obj1, Combat_BaseOBJ* obj2, bool passSelfDeadCheck, bool passTeamCheck,
                            float distance) const;
  static bool isNoSameTeamAndAlive(bool isSameTeam, bool isdead1, bool isdead2, float distance,
                                   const engine::Transform* trans1, const engine::Transform* trans2);
  // Two NPCs of the same team (not -1).
  static bool SameArmy(const Combat_BaseOBJ* a, const Combat_BaseOBJ* b);

  // The hit test: every valid opponent of `self` (a bullet's shooter) inside the shape around
  // `self` receives the hit once.
  void DoColCheck(Combat_BaseOBJ* self, Combat_ColCheckType type, float distance, float angle, bool passSelfDeadCheck,
                  bool isHit, int skillIndex);
  std::vector<Combat_BaseOBJ*> GetColCheckList(Combat_BaseOBJ* self, bool ColWithPlayer, bool ColWithItem,
                                               bool ColWithNPC, bool passSelfDeadCheck) const;
  void ColCheckList(Combat_BaseOBJ* self, const std::vector<Combat_BaseOBJ*>& temps, Combat_ColCheckType type,
                    float distance, float angle, bool isHit, int skillIndex);
  bool CheckIsCol(const engine::Transform* self, const engine::Transform* target, Combat_ColCheckType type,
                  float distance, float angle, bool passY);
  void PlayerColWithTarget(Combat_BaseRole* self, Combat_BaseOBJ* target, bool isHit, int skillIndex);
  void ItemColWithTarget(Combat_Item* self, Combat_BaseOBJ* target);
  void NPCColWithTarget(Combat_BaseNPC* self, Combat_BaseOBJ* target);

 private:
  template <typename Fn>
  void ForEachOfKinds(Combat_GetObjType gtype, Fn&& fn) const;
  void PlaceTestBoxes(const engine::Transform* self, Combat_ColCheckType type, float distance, float angle);
};

}  // namespace game
