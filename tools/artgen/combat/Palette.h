#pragma once
// The colours the fight is painted with. The first group is the match screen's own (its life
// bars, buttons and panels), so the arena, the fighters and the effects sit with the HUD as
// one picture: warm sunlit stone and grass under a clear sky, saturated team colours, white
// and gold light.
#include "SceneJson.h"

namespace combatgen::palette {

// The HUD's.
inline constexpr Rgba kFriendGreen{0.25, 0.85, 0.3, 1};
inline constexpr Rgba kEnemyRed{0.9, 0.2, 0.2, 1};
inline constexpr Rgba kAttackRed{0.85, 0.3, 0.25, 1};
inline constexpr Rgba kSkillBlue{0.3, 0.4, 0.7, 1};
inline constexpr Rgba kNavy{0.19, 0.30, 0.47, 1};
inline constexpr Rgba kGold{1.0, 0.85, 0.2, 1};

// The arena's.
inline constexpr Rgba kSky{0.62, 0.80, 0.95, 1};
inline constexpr Rgba kSandstone{0.82, 0.73, 0.58, 1};
inline constexpr Rgba kGrout{0.64, 0.54, 0.42, 1};
inline constexpr Rgba kGrass{0.46, 0.70, 0.36, 1};
inline constexpr Rgba kGrassDark{0.32, 0.56, 0.30, 1};
inline constexpr Rgba kWallStone{0.82, 0.76, 0.68, 1};
inline constexpr Rgba kWallShade{0.60, 0.54, 0.50, 1};
inline constexpr Rgba kRoof = kAttackRed;
inline constexpr Rgba kSlate{0.46, 0.49, 0.56, 1};
inline constexpr Rgba kWood{0.56, 0.38, 0.24, 1};
inline constexpr Rgba kHill{0.36, 0.56, 0.34, 1};
inline constexpr Rgba kMountain{0.55, 0.64, 0.78, 1};
inline constexpr Rgba kSnow{0.96, 0.97, 1.0, 1};

// Light of the effects.
inline constexpr Rgba kWhiteHot{1.0, 0.98, 0.92, 1};
inline constexpr Rgba kHurtFlash{1.0, 0.35, 0.25, 1};
inline constexpr Rgba kHealGreen{0.45, 1.0, 0.5, 1};

}  // namespace combatgen::palette
