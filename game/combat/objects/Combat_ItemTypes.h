#pragma once
// What an arena item is and what it does when it breaks. Numbers fixed: templates store them.
namespace game {

enum class Combat_ItemType {
  Broke_Effect = 0,  // breaks, and something happens then (Combat_ItemBrokeEffectType)
  Broke_Static = 1,  // simply breaks
  Obs_HitUp = 2,     // strikes what is in range: damage and an upward push
  Obs_ForceUp = 3,   // pushes what is in range upwards, without damage
  None = 4,
};

enum class Combat_ItemBrokeEffectType { AddHP = 0, LittleBoom = 1, BigBoom = 2, None = 3 };

}  // namespace game
