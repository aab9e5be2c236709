#pragma once
// The effects of the arena's inhabitants: what a hit, a break, a heal, an explosion, a shot
// and a bullet's burst look like. Each is an inactive object with its own animation (one
// clip, started afresh each time the effect is shown), drawn in unit sizes and scaled by its
// owner: an explosion's ground ring reaches exactly the blast's radius.
#include <filesystem>
#include <string>
#include <vector>

#include "../combat/FighterPose.h"
#include "../combat/SceneJson.h"
#include "WorldKit.h"

namespace combatgen::world {

// An effect being drawn: its parts and the clip that moves them.
class Fx {
 public:
  Fx(std::string controller, double seconds) : controller_(std::move(controller)), clip_(seconds, false) {}
  // A mesh that starts at the first keys and follows them (one key: it holds still).
  Fx& Part(const std::string& name, const std::string& mesh, const Look& look, Keys position, Keys scale,
           Keys rotation = {});
  // A group of meshes moved as one.
  Fx& Group(Obj group, Keys position, Keys scale, Keys rotation = {});
  // The effect object: hidden, `size` times its unit size, at `at` under its owner.
  Obj Build(const std::string& name, double size, Vec at = {}) const;
  void WriteController(const std::filesystem::path& assets) const;

 private:
  Fx& Track(Obj o, Keys position, Keys scale, Keys rotation);
  std::string controller_;
  Clip clip_;
  std::vector<Obj> parts_;
};

// The effect kinds. `tint` colours what a break throws about (chips of wood, leaves, stone).
Fx HurtFlash();
Fx HealBurst();
Fx DustBurst(Rgba tint);
Fx GlassShatter();
Fx LittleBoom();
Fx BigBoom();
Fx MuzzleFlash();
Fx BulletBurst();

// The four break effects and the hurt flash every breakable carries: `radius` is its blast and
// heal reach, `footprint` its size across, `middle` the height of its hurt flash.
std::vector<Obj> BreakEffects(double radius, double footprint, double middle, Rgba tint, bool glass = false);

// Writes every effect's controller under ASSETS_DIR/Animations/World.
void WriteEffectControllers(const std::filesystem::path& assets);

}  // namespace combatgen::world
