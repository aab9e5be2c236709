#pragma once
// Builders shared by the arena's inhabitants: models that break into pieces, colliders,
// and small animation controllers of one state.
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../combat/FighterPose.h"
#include "../combat/SceneJson.h"

namespace combatgen::world {

// A model that breaks apart. Its parts are grouped into pieces, each placed at its own spot
// around the object's origin (the direction a piece flies is the one from the origin to its
// spot, flattened). The template holds every piece as a hidden direct child, then the whole
// model ("Whole") last: the same pieces, shown, with whatever only the whole has (its
// collider, a turret's muzzle). Pieces are never turned or scaled themselves: they move
// along their own axes when they fly, so up must stay up.
class Breakable {
 public:
  class Piece {
   public:
    // A part of this piece, placed relative to the piece's spot.
    Piece& Add(const Obj& part);
    // A part the whole model's copy of this piece has and the flying piece does not.
    Piece& WholeOnly(const Obj& part);

   private:
    friend class Breakable;
    Piece(const std::string& name, Vec at);
    Obj flying_, whole_;
  };

  Piece& AddPiece(const std::string& name, Vec at);
  // The whole model's own object, for its collider.
  Obj& Whole() { return whole_; }
  // Adds the pieces and then the whole model under `root` (effects may follow).
  void Into(Obj& root) const;

 private:
  std::deque<Piece> pieces_;  // stable references while pieces are added
  Obj whole_{"Whole"};
};

Json BoxCollider(Vec size, Vec center = {});
Json CapsuleCollider(double radius, double height, Vec center = {});
Json SphereCollider(double radius, Vec center = {}, bool trigger = false);
Json AnimatorOf(const std::string& controller);

// Lit and blended: glass.
Look Clear(Rgba c, const std::string& texture = {});

// Keys of a curve: normalised time and value.
using Keys = std::vector<std::pair<double, Vec>>;
ExtraCurve Curve(const std::string& path, const std::string& property, Keys keys);
// A uniform scale at each time.
Keys Scales(const std::vector<std::pair<double, double>>& keys);

// A controller of one state playing `clip`.
void WriteOneStateController(const std::filesystem::path& assets, const std::string& resource, const std::string& state,
                             const Clip& clip);

}  // namespace combatgen::world
