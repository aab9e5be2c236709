#pragma once
// The fight's shared enumerations. Their numbers are fixed: scenes, animation controllers
// and the settings document store them.
namespace game {

// What kind of combat object something is.
enum class Combat_OBJType { Role = 0, Item = 1, NPC = 2, Bullet = 3 };

// Which kinds a registry query returns.
enum class Combat_GetObjType { Role = 0, NPC = 1, Item = 2, RoleAndNPC = 3, RoleAndItem = 4, NPCAndItem = 5 };

// The direction of a knock-back.
enum class Combat_ForcePushType { Forward = 0, Back = 1, AwayTarget = 2, Up = 3 };

// The shape of a strike.
enum class Combat_ColCheckType { Sector = 0, Circle = 1 };

// What an object is doing, as its animation controller last said.
enum class CombatRoleState { Idle = 0, Moving = 1, Jump = 2, Attack = 3, Skill = 4, Hurt = 5, Dead = 6 };

// What a bot is up to.
enum class Combat_AIBehaviorType {
  None = 0,
  DefenseStay = 1,
  DefenseRun = 2,
  DefenseAttackAir = 3,
  AttackTar = 4,
  AttackItem = 5,
};

// Who fired a bullet.
enum class BulletBelongType { Role = 0, NPC = 1 };

// Names of skill shapes and of game styles; nothing behaves by them.
enum class Combat_SkillType { CircleHit = 0, SectorHit = 1, Combo = 2, MoveHit = 3, SingleBullet = 4, ThreeBullet = 5 };
enum class CombatGameType { ThirdCombat = 0, ThirdShoot = 1 };

}  // namespace game
