#pragma once
// The colours of the arena's inhabitants, beside the fight's own (combat/Palette.h). The
// soldiers, their vehicles and their guns are one army in olive and brass with a red star:
// enemies of every fighter, so red marks them as the HUD marks an enemy. The town is the
// arena's sandstone and red tile with cream plaster, timber and painted shutters.
#include "../combat/Palette.h"

namespace combatgen::palette {

// The army.
inline constexpr Rgba kOlive{0.42, 0.48, 0.28, 1};
inline constexpr Rgba kOliveDark{0.29, 0.34, 0.2, 1};
inline constexpr Rgba kKhaki{0.74, 0.68, 0.48, 1};
inline constexpr Rgba kGunmetal{0.28, 0.3, 0.33, 1};
inline constexpr Rgba kTrack{0.2, 0.2, 0.22, 1};
inline constexpr Rgba kBrass{0.84, 0.66, 0.3, 1};
inline constexpr Rgba kArmyRed{0.86, 0.2, 0.16, 1};
inline constexpr Rgba kSkin{0.98, 0.84, 0.7, 1};

// The town.
inline constexpr Rgba kPlaster{0.96, 0.9, 0.78, 1};
inline constexpr Rgba kTimber{0.45, 0.3, 0.2, 1};
inline constexpr Rgba kShutter{0.24, 0.52, 0.62, 1};
inline constexpr Rgba kLeaf{0.36, 0.62, 0.3, 1};
inline constexpr Rgba kLeafLight{0.5, 0.74, 0.36, 1};
inline constexpr Rgba kGlass{0.72, 0.9, 0.98, 0.32};
inline constexpr Rgba kGlassFrame{0.95, 0.97, 0.98, 1};
inline constexpr Rgba kHazard{0.98, 0.78, 0.12, 1};

// What things break into and burn with.
inline constexpr Rgba kDust{0.86, 0.78, 0.64, 0.6};
// Smoke is drawn as solid cartoon puffs that the light rounds, in two greys.
inline constexpr Rgba kSmoke{0.46, 0.44, 0.45, 1};
inline constexpr Rgba kSmokeLight{0.7, 0.68, 0.66, 1};
inline constexpr Rgba kFire{1.0, 0.55, 0.12, 0.85};
inline constexpr Rgba kFireCore{1.0, 0.88, 0.35, 0.9};

}  // namespace combatgen::palette
