// The army's bullet (type 0) and the burst it leaves where it strikes.
#include <string>

#include "WorldArt.h"
#include "WorldEffects.h"
#include "WorldKit.h"
#include "WorldPalette.h"

namespace combatgen::world {

namespace {

// Fast enough to cross a tank's range in under a second, slow enough to be seen and dodged;
// at 0.02 s a step it moves half a unit, well under the fighters' 0.9 across.
constexpr double kBulletSpeed = 24;
constexpr double kBlast = 3;
constexpr double kTrigger = 0.3;

// A glowing shell with a trail, along its forward. A kinematic body carries its trigger, so
// that it meets the arena's static walls and floor as well as bodies.
Obj Bullet() {
  Obj root("Bullet0");
  root.Add({{"type", "Combat_Bullet_War"},
            {"Speed", kBulletSpeed},
            {"distance", kBlast},
            {"BoomEffectPrefab", res::kBulletBurst}});
  root.Add({{"type", "Rigidbody"}, {"mass", 0.1}, {"isKinematic", true}, {"useGravity", false}});
  root.Add(SphereCollider(kTrigger, {}, true));
  root.Child(Part("Shell", "capsule", Look::Bright(palette::kFireCore.WithAlpha(1)), {}, {0.2, 0.28, 0.2}, {90, 0, 0}));
  root.Child(Part("Glow", "sphere", Look::Glow(palette::kFire.WithAlpha(0.5)), {}, {0.6, 0.6, 0.6}));
  root.Child(
      Part("Trail", "cone", Look::Glow(palette::kFire.WithAlpha(0.4)), {0, 0, -0.9}, {0.34, 1.6, 0.34}, {-90, 0, 0}));
  return root;
}

// The burst: a small explosion whose ring shows the blast's reach.
Obj Burst() {
  Obj o = BulletBurst().Build("BulletBurst", kBlast);
  // A one-off copy shown at once, not an effect waiting under its owner.
  Json j = o.json();
  j.erase("active");
  return Obj::FromJson(j);
}

}  // namespace

void WriteBullets(const std::filesystem::path& assets) {
  WriteJsonFile(assets / (std::string(res::kBullet0) + ".json"), Bullet().json());
  WriteJsonFile(assets / (std::string(res::kBulletBurst) + ".json"), Burst().json());
}

}  // namespace combatgen::world
