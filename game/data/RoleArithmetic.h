#pragma once
// The arithmetic of a fighter's properties, one copy for the role rules, the fight and the
// check of the settings: single precision, truncated toward zero, stopping at the ends of an
// int instead of wrapping round.
namespace game {

struct RoleArithmetic {
  RoleArithmetic() = delete;

  // A property at a role level: trunc(percent * (base + trunc(perLevel * base * level))).
  static int PropertyAtLevel(int base, float percent, float perLevel, int level);
  // An ordinary blow of one fighter on another: trunc(attack / defense * attack), a Defense
  // below 1 (which the settings check refuses) counting as 1.
  static int NormalBlow(int attack, int defense);
};

}  // namespace game
