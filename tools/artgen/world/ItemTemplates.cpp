// The items: the town's tree, its buildings (each a whole model over the pieces it breaks
// into), the glass house, and the two obstacles with their animations.
#include <cmath>
#include <string>

#include "../combat/CombatTextures.h"
#include "../combat/FighterEffects.h"
#include "WorldArt.h"
#include "WorldEffects.h"
#include "WorldKit.h"
#include "WorldPalette.h"
#include "WorldTextures.h"

namespace combatgen::world {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The numbers of the item kinds and break effects as templates store them.
enum ItemType { kBrokeEffect = 0, kBrokeStatic = 1, kObsHitUp = 2, kObsForceUp = 3 };

// Blast and heal reach of a building's break: a neighbour within it is caught too.
constexpr double kBuildingReach = 5;

// The kind is stored as its plain number, so the values in ItemType are part of the template
// format and must not be renumbered. Callers that need more keys (isGlass, currentHP, ObsForce)
// set them on the returned Json before it goes to Root.
Json ItemComponent(ItemType type, double reach) {
  return {{"type", "Combat_Item"}, {"ItemType", static_cast<int>(type)}, {"ColTriDistance", reach}};
}

Look Stone() { return Look::Solid({1, 1, 1, 1}).Textured(tex::kWall); }
Look Tiles() { return Look::Solid({1, 1, 1, 1}).Textured(tex::kRoofTiles); }
Look Pictured(const char* texture) { return Look::Solid({1, 1, 1, 1}).Textured(texture); }

// A window with a pair of shutters, on a wall's outer face: `out` is the face's outward axis
// (-1 or 1 along z for a front or back wall, along x for a side wall).
void Window(Breakable::Piece& wall, const std::string& name, Vec at, bool alongX, double out, double w = 0.7,
            double h = 0.75) {
  // The walls are 0.25 thick, so their face lies 0.125 from the middle. A pane 0.05 thick centred
  // at 0.14 runs from 0.115 to 0.165: its back is sunk in the wall and its front stands 0.04
  // proud, so the two surfaces never coincide.
  const double d = 0.14 * out;
  Vec pane = alongX ? Vec{at.x, at.y, at.z + d} : Vec{at.x + d, at.y, at.z};
  wall.Add(Part(name, "box", Pictured(tex::kWindow), pane, alongX ? Vec{w, h, 0.05} : Vec{0.05, h, w}));
  for (int side : {-1, 1}) {
    // With the default width of 0.7 a shutter's middle is at 0.35 + 0.13 = 0.48. Being 0.22 wide
    // it starts at 0.37, which leaves a slit of 0.02 beside the pane.
    double off = side * (w / 2 + 0.13);
    Vec s = alongX ? Vec{at.x + off, at.y, at.z + d} : Vec{at.x + d, at.y, at.z + off};
    wall.Add(Part(name + (side < 0 ? "ShutterL" : "ShutterR"), "box", Look::Solid(palette::kShutter), s,
                  alongX ? Vec{0.22, h + 0.04, 0.05} : Vec{0.05, h + 0.04, 0.22}));
  }
}

// A gable roof over walls `height` tall: a slanted prism (the gables) under two tiled slabs,
// ridge along z (along x when `ridgeAlongX`). `span` is the width the slabs fall across,
// `length` their length along the ridge, `rise` the ridge's height over the walls.
void GableRoof(Breakable& model, double height, double span, double length, double rise, bool ridgeAlongX,
               const Look& gableLook) {
  // The slabs overhang the walls by 0.25 on each side but keep the slope set by the walls. For the
  // cottage, span 3.6 and rise 1.25 give half 1.8, eave 2.05, slope 0.694 and an angle of about
  // 34.8 degrees.
  const double half = span / 2, eave = half + 0.25;
  const double slope = rise / half;
  const double angle = std::atan(slope) * 180 / kPi;
  // The gables: a square prism turned 45 degrees and squashed to the roof's slope.
  Breakable::Piece& gable = model.AddPiece("Gable", {0, height, 0});
  // The squash has to sit on a parent, because it must act after the prism's 45 degree turn. A
  // square of side half * sqrt(2) turned so has its corners at half from the middle; scaling y by
  // the slope brings the top corner to exactly `rise`. The lower half hangs down inside the walls.
  Obj squash("Squash");
  squash.Turn({0, ridgeAlongX ? 90.0 : 0.0, 0}).Size({1, slope, 1});
  squash.Child(
      Part("Prism", "box", gableLook, {}, {half * std::sqrt(2.0), half * std::sqrt(2.0), length - 0.1}, {0, 0, 45}));
  gable.Add(squash);
  // The slant length from ridge to eave: for the cottage hypot(2.05, 1.42), about 2.5.
  const double slabLen = std::hypot(eave, eave * slope);
  const double thick = 0.14;
  for (int side : {-1, 1}) {
    // The slab's middle sits half way down the roof line, lifted by half its thickness.
    double mx = side * eave / 2, my = height + rise - eave / 2 * slope;
    // (nx, ny) points straight out of the slope, half a slab thick. Without this shift the slab's
    // middle plane, not its underside, would lie on the gable's edge and the gable would poke into
    // the tiles.
    double nx = side * std::sin(std::atan(slope)) * thick / 2, ny = std::cos(std::atan(slope)) * thick / 2;
    Vec at = ridgeAlongX ? Vec{0, my + ny, mx + nx} : Vec{mx + nx, my + ny, 0};
    // In every builder here a piece's reference is last used before the next AddPiece call. Keep
    // to that order, so that nothing depends on the reference outliving the call.
    Breakable::Piece& slab = model.AddPiece(side < 0 ? "RoofA" : "RoofB", at);
    Vec size = ridgeAlongX ? Vec{length + 0.5, thick, slabLen} : Vec{slabLen, thick, length + 0.5};
    // The signs differ because a positive turn about z raises the +x end, while a positive turn
    // about x lowers the +z end. Both choices make each slab fall away from the ridge.
    Vec turn = ridgeAlongX ? Vec{side * angle, 0, 0} : Vec{0, 0, -side * angle};
    slab.Add(Part("Tiles", "box", Tiles(), {}, size, turn));
    // Parts are placed relative to their piece, so the slab's own position is taken off again to
    // put the cap over the ridge. Only the slab on the positive side carries it: one cap, which
    // goes wherever RoofB goes.
    Vec ridge = ridgeAlongX ? Vec{0, height + rise - at.y + 0.06, -at.z} : Vec{-at.x, height + rise - at.y + 0.06, 0};
    if (side > 0)
      slab.Add(Part("Ridge", "box", Look::Solid(palette::kRoof.Darker(0.25)), ridge,
                    ridgeAlongX ? Vec{length + 0.6, 0.12, 0.2} : Vec{0.2, 0.12, length + 0.6}));
  }
}

// Takes the finished item component, so any extra keys must already be set by the time this is
// called.
Obj Root(const std::string& name, Json item) {
  Obj root(name);
  root.Add(std::move(item));
  return root;
}

// Hangs the break effects directly under the root, beside the model. Each caller passes the same
// reach it gave ItemComponent; change the two together, or the effects and the item will disagree
// about the distance.
void AddEffects(Obj& root, double reach, double footprint, double middle, Rgba tint, bool glass = false) {
  for (const Obj& e : BreakEffects(reach, footprint, middle, tint, glass)) root.Child(e);
}

// ---------------------------------------------------------------------------------------------

// A round-crowned town tree: its crown bursts apart in four clumps around a trunk.
Obj Tree() {
  Obj root = Root("Tree", ItemComponent(kBrokeStatic, 3));
  Breakable model;
  model.AddPiece("Trunk", {0, 0.9, 0})
      .Add(Part("Bole", "cylinder", Look::Solid(palette::kWood), {}, {0.42, 0.95, 0.42}))
      .Add(Part("Flare", "cylinder", Look::Solid(palette::kWood.Darker(0.1)), {0, -0.8, 0}, {0.62, 0.15, 0.62}))
      .Add(Part("Branch", "cylinder", Look::Solid(palette::kWood), {0.25, 0.85, 0}, {0.16, 0.35, 0.16}, {0, 0, -35}));
  // The names become piece names and must stay distinct from each other and from Trunk. The
  // spheres overlap, so the four read as one crown until they part.
  const struct {
    const char* name;
    Vec at;
    double size;
    Rgba colour;
  } clumps[] = {{"CrownW", {-0.55, 2.55, 0.1}, 1.7, palette::kLeaf},
                {"CrownE", {0.6, 2.45, -0.2}, 1.6, palette::kLeaf.Darker(0.08)},
                {"CrownN", {0.05, 2.75, 0.6}, 1.5, palette::kLeafLight},
                {"CrownTop", {0, 3.35, -0.1}, 1.45, palette::kLeafLight.Lighter(0.08)}};
  for (const auto& c : clumps) {
    Look leaves = Look::Solid(c.colour);
    // The clump is picked by its name, so renaming CrownW in the table alone would silently leave
    // no clump with Shadowed. Wrapping the name in std::string compares the text rather than the
    // pointers.
    if (std::string(c.name) == "CrownW") leaves = leaves.Shadowed();
    model.AddPiece(c.name, c.at).Add(Part("Leaves", "sphere", leaves, {}, {c.size, c.size * 0.9, c.size}));
  }
  // The capsule follows the trunk from the ground to 3.2 and is only 0.4 in radius, while the
  // leaves reach about 1.4 to the side. The crown therefore adds nothing to the whole tree's
  // collider.
  model.Whole().Add(CapsuleCollider(0.4, 3.2, {0, 1.6, 0}));
  model.Into(root);
  AddEffects(root, 3, 2.4, 1.6, palette::kLeaf);
  return root;
}

// A sandstone cottage with a red gable roof, a door and shuttered windows to the front.
Obj Cottage() {
  const double w = 3.6, d = 3.2, h = 2.4, t = 0.25;
  Obj root = Root("Build0", ItemComponent(kBrokeEffect, kBuildingReach));
  Breakable model;
  Breakable::Piece& front = model.AddPiece("WallFront", {0, h / 2, -d / 2});
  front.Add(Part("Stones", "box", Stone(), {}, {w, h, t}));
  // A wall piece is centred at h / 2, so -h / 2 is the ground. Adding half the door's height of
  // 1.6 stands it there: -1.2 + 0.8 = -0.4. The front of every building is its -z side.
  front.Add(Part("Door", "box", Pictured(tex::kDoor), {0.55, -h / 2 + 0.8, -0.14}, {0.85, 1.6, 0.05}));
  front.Add(Part("Step", "box", Look::Solid(palette::kWallShade), {0.55, -h / 2 + 0.06, -0.35}, {1.1, 0.12, 0.3}));
  Window(front, "Window", {-0.85, 0.2, 0}, true, -1);
  Breakable::Piece& back = model.AddPiece("WallBack", {0, h / 2, d / 2});
  back.Add(Part("Stones", "box", Stone(), {}, {w, h, t}));
  Window(back, "Window", {0, 0.2, 0}, true, 1);
  // `side` serves as the wall's position and as the outward direction handed to Window, so the
  // windows face out on both sides.
  for (int side : {-1, 1}) {
    Breakable::Piece& wall = model.AddPiece(side < 0 ? "WallLeft" : "WallRight", {side * w / 2, h / 2, 0});
    wall.Add(Part("Stones", "box", Stone(), {}, {t, h, d - 2 * t}));
    Window(wall, "Window", {0, 0.2, 0}, false, side);
  }
  // The span is the width and the ridge runs along z, so the gable end faces the front.
  GableRoof(model, h, w, d, 1.25, false, Pictured(tex::kPlaster));
  // The stack runs from 2.95 to 4.05. Its foot is buried in the sloping tiles even at its outer
  // edge, and its top clears the ridge at 3.65.
  model.AddPiece("Chimney", {0.95, h + 1.1, 0.75})
      .Add(Part("Stack", "box", Stone(), {}, {0.42, 1.1, 0.42}))
      .Add(Part("Cap", "box", Look::Solid(palette::kWallShade), {0, 0.58, 0}, {0.52, 0.1, 0.52}));
  // One box covers walls and roof: 2.4 + 1.3 = 3.7 high, just over the ridge at 3.65, with its
  // centre at half that so it starts on the ground. The other buildings size theirs the same way.
  model.Whole().Add(BoxCollider({w, h + 1.3, d}, {0, (h + 1.3) / 2, 0}));
  model.Into(root);
  AddEffects(root, kBuildingReach, w, 1.6, palette::kSandstone);
  return root;
}

// A townhouse: a sandstone shop below, a half-timbered storey above with a balcony, its ridge
// along the street.
Obj Townhouse() {
  const double w = 3.2, d = 3.2, h1 = 2.2, h2 = 1.9, t = 0.25, h = h1 + h2;
  Obj root = Root("Build1", ItemComponent(kBrokeEffect, kBuildingReach));
  Breakable model;
  Breakable::Piece& front = model.AddPiece("WallFront", {0, h / 2, -d / 2});
  // Heights of the two storeys' middles, measured from the middle of the wall piece. With h = 4.1
  // they are -0.95 and 1.1, so the shop fills 0 to 2.2 above the ground and the storey 2.2 to 4.1.
  const double lower = -h / 2 + h1 / 2, upper = h / 2 - h2 / 2;
  front.Add(Part("Shop", "box", Stone(), {0, lower, 0}, {w, h1, t}));
  // The upper storey is pushed out by 0.05 and made 0.1 wider so that it juts over the shop. The
  // windows on this storey take the same 0.05, otherwise they would sink into the plaster.
  front.Add(Part("Storey", "box", Pictured(tex::kPlaster), {0, upper, -0.05}, {w + 0.1, h2, t}));
  front.Add(Part("ShopWindow", "box", Pictured(tex::kWindow), {-0.6, lower + 0.15, -0.14}, {1.3, 1.0, 0.05}));
  front.Add(Part("Door", "box", Pictured(tex::kDoor), {0.9, lower - 0.25, -0.14}, {0.75, 1.5, 0.05}));
  front.Add(Part("Sign", "box", Look::Solid(palette::kGold), {-0.6, lower + 0.85, -0.2}, {1.4, 0.25, 0.06}));
  Window(front, "Window", {0, upper + 0.05, -0.05}, true, -1);
  Breakable::Piece& back = model.AddPiece("WallBack", {0, h / 2, d / 2});
  back.Add(Part("Shop", "box", Stone(), {0, lower, 0}, {w, h1, t}));
  back.Add(Part("Storey", "box", Pictured(tex::kPlaster), {0, upper, 0.05}, {w + 0.1, h2, t}));
  Window(back, "Window", {0, upper, 0.05}, true, 1);
  for (int side : {-1, 1}) {
    Breakable::Piece& wall = model.AddPiece(side < 0 ? "WallLeft" : "WallRight", {side * w / 2, h / 2, 0});
    wall.Add(Part("Shop", "box", Stone(), {0, lower, 0}, {t, h1, d - 2 * t}));
    wall.Add(Part("Storey", "box", Pictured(tex::kPlaster), {side * 0.05, upper, 0}, {t, h2, d - 2 * t + 0.1}));
    Window(wall, "Window", {side * 0.05, upper, 0}, false, side);
  }
  // A piece of its own, so it can come away from the wall. The floor runs from z -2.4 back to
  // -1.7, slightly inside the storey's face at -1.775, which leaves no gap between them.
  model.AddPiece("Balcony", {0, h1 + 0.1, -d / 2 - 0.45})
      .Add(Part("Floor", "box", Look::Solid(palette::kTimber), {}, {1.6, 0.12, 0.7}))
      .Add(Part("Rail", "box", Look::Solid(palette::kTimber.Lighter(0.1)), {0, 0.45, -0.32}, {1.6, 0.08, 0.06}))
      .Add(Part("Flowers", "box", Look::Solid(palette::kArmyRed.Lighter(0.2)), {0, 0.2, -0.3}, {1.4, 0.22, 0.16}));
  // Here the span is the depth and the length is the width, the reverse of the cottage, because
  // the ridge runs along x.
  GableRoof(model, h, d, w, 1.1, true, Pictured(tex::kPlaster));
  model.Whole().Add(BoxCollider({w, h + 1.1, d}, {0, (h + 1.1) / 2, 0}));
  model.Into(root);
  AddEffects(root, kBuildingReach, w, 2.0, palette::kPlaster);
  return root;
}

// A market stall: a striped awning on four posts over a counter of fruit, crates behind.
Obj MarketStall() {
  Obj root = Root("Build2", ItemComponent(kBrokeEffect, kBuildingReach));
  Breakable model;
  // The tilt of -14 degrees lowers the front edge and raises the back. The valance hangs from the
  // front edge, about 1.21 forward of the canvas's middle and 0.3 below it.
  model.AddPiece("Awning", {0, 2.3, -0.15})
      .Add(Part("Canvas", "box", Pictured(tex::kAwning), {}, {3.2, 0.08, 2.5}, {-14, 0, 0}))
      .Add(Part("Valance", "box", Pictured(tex::kAwning), {0, -0.42, -1.22}, {3.2, 0.3, 0.05}));
  const char* posts[] = {"PostFL", "PostFR", "PostBL", "PostBR"};
  // Bit by bit k matches the order of the names: odd is right, and the first two are the front.
  // The heights follow the canvas, which is about 2.06 high over the front posts and 2.55 over the
  // back ones. A cylinder is 2 tall at scale 1, hence tall / 2 as its scale.
  for (int k = 0; k < 4; ++k) {
    double x = k % 2 ? 1.45 : -1.45, z = k < 2 ? -1.1 : 0.85;
    double tall = k < 2 ? 2.05 : 2.6;
    model.AddPiece(posts[k], {x, tall / 2, z})
        .Add(Part("Post", "cylinder", Look::Solid(palette::kTimber), {}, {0.13, tall / 2, 0.13}));
  }
  model.AddPiece("Counter", {0, 0.48, -0.75})
      .Add(Part("Board", "box", Look::Solid(palette::kWood.Lighter(0.15)), {}, {2.8, 0.96, 0.7}))
      .Add(Part("Top", "box", Look::Solid(palette::kTimber), {0, 0.5, 0}, {2.9, 0.06, 0.8}));
  Breakable::Piece& fruit = model.AddPiece("Fruit", {0, 1.12, -0.75});
  const Rgba colours[] = {palette::kArmyRed, {1.0, 0.6, 0.15, 1}, palette::kLeafLight, palette::kGold};
  // Eight fruits 0.32 apart run from x -1.1 to 1.14, inside the counter's 2.9. Odd and even ones
  // are set 0.09 to either side of the middle line, and the four colours come round twice.
  for (int k = 0; k < 8; ++k)
    fruit.Add(Part("Fruit" + std::to_string(k), "sphere", Look::Solid(colours[k % 4]),
                   {-1.1 + 0.32 * k, 0, (k % 2) * 0.18 - 0.09}, {0.3, 0.28, 0.3}));
  // The second crate stands exactly on the first, at 0.35 + 0.7 = 1.05, and is shifted and turned
  // a little so the pile looks stacked by hand.
  for (int k = 0; k < 2; ++k)
    model.AddPiece(k ? "CrateB" : "CrateA", {0.6 + 0.1 * k, 0.35 + 0.7 * k, 0.45})
        .Add(Part("Crate", "box", Pictured(tex::kCrate), {}, {0.7, 0.7, 0.7}, {0, 12.0 * k, 0}));
  model.Whole().Add(BoxCollider({3.0, 2.6, 2.3}, {0, 1.3, -0.1}));
  model.Into(root);
  AddEffects(root, kBuildingReach, 3.0, 1.2, palette::kWood.Lighter(0.2));
  return root;
}

// A stack of crates with a barrel and a sack: the smallest thing a fighter can smash.
Obj CrateStack() {
  Obj root = Root("Build3", ItemComponent(kBrokeEffect, kBuildingReach));
  Breakable model;
  // CrateA and CrateB have their middles at half their size, so they stand on the ground. CrateC's
  // underside is at 1.58 - 0.475 = 1.105, resting on CrateA's top at 1.1; resize one and the other
  // has to move.
  const struct {
    const char* name;
    Vec at;
    double size, yaw;
  } crates[] = {{"CrateA", {-0.6, 0.55, -0.3}, 1.1, 0},
                {"CrateB", {0.6, 0.5, 0.25}, 1.0, 14},
                {"CrateC", {-0.2, 1.58, -0.05}, 0.95, -9}};
  for (const auto& c : crates)
    model.AddPiece(c.name, c.at)
        .Add(Part("Crate", "box", Pictured(tex::kCrate), {}, {c.size, c.size, c.size}, {0, c.yaw, 0}));
  // The hoops are 0.84 across against the barrel's 0.8, since at equal width they would vanish
  // into the staves.
  model.AddPiece("Barrel", {0.95, 0.6, -0.95})
      .Add(Part("Staves", "cylinder", Look::Solid(palette::kWood.Lighter(0.1)), {}, {0.8, 0.6, 0.8}))
      .Add(Part("HoopLow", "cylinder", Look::Solid(palette::kGunmetal), {0, -0.35, 0}, {0.84, 0.04, 0.84}))
      .Add(Part("HoopHigh", "cylinder", Look::Solid(palette::kGunmetal), {0, 0.35, 0}, {0.84, 0.04, 0.84}));
  model.AddPiece("Sack", {-1.05, 0.3, 0.75})
      .Add(Part("Cloth", "sphere", Look::Solid(palette::kKhaki.Lighter(0.15)), {}, {0.8, 0.6, 0.7}));
  model.Whole().Add(BoxCollider({2.6, 2.1, 2.4}, {0, 1.05, 0}));
  model.Into(root);
  AddEffects(root, kBuildingReach, 2.4, 1.0, palette::kWood.Lighter(0.2));
  return root;
}

// The glass house: panes in white frames round pots of plants. It breaks at a touch: glass.
Obj GlassHouse() {
  const double w = 2.8, d = 2.2, h = 2.1;
  // The reach of 2.4 is written again in the AddEffects call below, and the two must stay equal.
  // isGlass is set here for the item, and the matching `true` goes to the effects.
  Json item = ItemComponent(kBrokeStatic, 2.4);
  item["isGlass"] = true;
  Obj root = Root("Build4", item);
  const Look glass = Clear(palette::kGlass, tex::kGlassPane), frame = Look::Solid(palette::kGlassFrame);
  Breakable model;
  for (int side : {-1, 1}) {
    Breakable::Piece& pane = model.AddPiece(side < 0 ? "PaneFront" : "PaneBack", {0, h / 2, side * d / 2});
    pane.Add(Part("Glass", "box", glass, {}, {w, h, 0.04}));
    // k * w / 2 puts the mullions at both ends and in the middle, so the front and back panes
    // bring the corner posts. The side panes below need only a middle one.
    for (int k = -1; k <= 1; ++k)
      pane.Add(Part("Mullion" + std::to_string(k + 1), "box", frame, {k * w / 2, 0, 0}, {0.08, h, 0.08}));
    pane.Add(Part("Sill", "box", frame, {0, -h / 2 + 0.04, 0}, {w, 0.08, 0.1}));
    pane.Add(Part("Transom", "box", frame, {0, h / 2 - 0.04, 0}, {w, 0.08, 0.1}));
  }
  for (int side : {-1, 1}) {
    Breakable::Piece& pane = model.AddPiece(side < 0 ? "PaneLeft" : "PaneRight", {side * w / 2, h / 2, 0});
    pane.Add(Part("Glass", "box", glass, {}, {0.04, h, d}));
    pane.Add(Part("Mullion", "box", frame, {0, 0, 0}, {0.08, h, 0.08}));
  }
  // Unlike GableRoof there is no overhang: rise 0.75 over 1.4 gives about 28 degrees and slabs
  // about 1.59 long. Each is centred half way down its slope, at w / 4 and rise / 2, and the ridge
  // beam covers the joint where they meet.
  const double rise = 0.75, slope = rise / (w / 2), angle = std::atan(slope) * 180 / kPi;
  const double slabLen = std::hypot(w / 2, rise);
  for (int side : {-1, 1}) {
    Breakable::Piece& roof = model.AddPiece(side < 0 ? "RoofA" : "RoofB", {side * w / 4, h + rise / 2, 0});
    roof.Add(Part("Glass", "box", glass, {}, {slabLen, 0.04, d}, {0, 0, -side * angle}));
    roof.Add(Part("Rafter", "box", frame, {}, {slabLen, 0.07, 0.07}, {0, 0, -side * angle}));
  }
  model.AddPiece("Ridge", {0, h + rise, 0}).Add(Part("Beam", "box", frame, {}, {0.1, 0.1, d + 0.1}));
  Breakable::Piece& plants = model.AddPiece("Plants", {0, 0.45, 0});
  plants.Add(Part("Bench", "box", Look::Solid(palette::kWood), {0, -0.1, 0.2}, {2.2, 0.1, 0.8}));
  const Rgba bloom[] = {palette::kArmyRed.Lighter(0.2), palette::kGold, {0.95, 0.55, 0.8, 1}};
  // The bound matches the three bloom colours. Each pot's foot is at -0.05, the top of the bench,
  // and each bloom is half sunk in the front of its leaves.
  for (int k = 0; k < 3; ++k) {
    double x = -0.75 + 0.75 * k;
    plants.Add(Part("Pot" + std::to_string(k), "cylinder", Look::Solid(palette::kRoof.Lighter(0.2)), {x, 0.1, 0.2},
                    {0.34, 0.15, 0.34}));
    plants.Add(Part("Leaves" + std::to_string(k), "sphere", Look::Solid(k % 2 ? palette::kLeafLight : palette::kLeaf),
                    {x, 0.5, 0.2}, {0.6, 0.65, 0.6}));
    plants.Add(
        Part("Bloom" + std::to_string(k), "sphere", Look::Solid(bloom[k]), {x + 0.1, 0.72, 0.05}, {0.2, 0.2, 0.2}));
  }
  model.Whole().Add(BoxCollider({w, h + rise, d}, {0, (h + rise) / 2, 0}));
  model.Into(root);
  AddEffects(root, 2.4, w, 1.2, palette::kGlass, true);
  return root;
}

// ---------------------------------------------------------------------------------------------
// Obstacles: they never break; their animations strike and raise "OnAniObsEvent".

constexpr const char* kObsEvent = "OnAniObsEvent";

// A ring on the ground round an obstacle, as wide as its reach, so nobody is caught unwarned.
Obj Warning(double reach, Rgba colour) {
  // A cylinder is 1 across at scale 1, so twice the reach as scale gives a ring whose radius is
  // the reach. It lies 0.02 up to stay clear of the ground.
  return Part("Warning", "cylinder", Look::Glow(colour.WithAlpha(0.55), tex::kRing), {0, 0.02, 0},
              {reach * 2, 0.005, reach * 2});
}

// The launcher: a sprung plate that sinks slowly and then throws whoever stands on it into the
// air with a gust.
constexpr double kLauncherReach = 2.6, kLauncherSeconds = 3.0, kLauncherStrike = 0.84;

// Returns the model and fills `clip` with its movement. The curves find the parts by name, so
// renaming a child here means renaming it in its curve as well. Parts that only show during the
// strike are built at zero size and grown by the clip.
Obj Launcher(Clip& clip) {
  Json item = ItemComponent(kObsForceUp, kLauncherReach);
  item["currentHP"] = 1;
  item["ObsForce"] = 1500;
  Obj root = Root("Obs0", item);
  // This path must be the one WriteItems gives to WriteOneStateController for the launcher's clip.
  root.Add(AnimatorOf("Animations/World/ObsLauncher"));
  root.Child(Warning(kLauncherReach, palette::kShutter.Lighter(0.4)));
  root.Child(Part("Rim", "cylinder", Look::Solid({1, 1, 1, 1}).Textured(tex::kHazard), {0, 0.08, 0}, {3.1, 0.08, 3.1}));
  root.Child(Part("Base", "cylinder", Stone(), {0, 0.18, 0}, {2.7, 0.18, 2.7}));
  Obj spring("Spring");
  // The spring's origin is on the top of the base, at 0.18 + 0.18 = 0.36, so scaling its height
  // stretches it upwards from there instead of through the base.
  spring.At({0, 0.36, 0});
  for (int k = 0; k < 4; ++k)
    spring.Child(Part("Coil" + std::to_string(k), "cylinder", Look::Solid(k % 2 ? palette::kBrass : palette::kGold),
                      {0, 0.06 + 0.09 * k, 0}, {1.3 - 0.08 * (k % 2), 0.03, 1.3 - 0.08 * (k % 2)}));
  root.Child(spring);
  Obj plate("Plate");
  plate.At({0, 0.78, 0});
  plate.Child(Part("Top", "cylinder", Look::Solid({1, 1, 1, 1}).Textured(tex::kLaunch), {}, {2.1, 0.07, 2.1}));
  root.Child(plate);
  root.Child(
      Part("Charge", "sphere", Look::Glow(palette::kShutter.Lighter(0.5).WithAlpha(0.5)), {0, 0.5, 0}, {0, 0, 0}));
  Obj gust("Gust");
  // The column inside is 2 tall and centred at 1, so its foot is at the gust's origin and scaling
  // the gust makes it shoot up from the plate.
  gust.At({0, 0.9, 0}).Size({0, 0, 0});
  Obj column = Part("Column", "cylinder", Look::Glow({0.8, 1.0, 1.0, 0.9}, tex::kWind), {0, 1, 0}, {1, 1, 1});
  column.Add(Scroll(0.0, -2.5));
  gust.Child(column);
  gust.Child(Part("Streaks", "cylinder", Look::Glow({1, 1, 1, 0.8}, tex::kBeam), {0, 1, 0}, {0.7, 1, 0.7}));
  gust.Child(Part("Swirl", "cylinder", Look::Glow(palette::kShutter.Lighter(0.6).WithAlpha(0.9), tex::kSwirl),
                  {0, 0.1, 0}, {1.3, 0.005, 1.3}));
  root.Child(gust);
  root.Child(Part("Burst", "cylinder", Look::Glow({0.9, 1.0, 1.0, 0.9}, tex::kRing), {0, 0.9, 0}, {0, 0, 0}));

  // Key times run from 0 to 1 over a clip WriteItems makes 3 s long, so the strike at 0.84 comes
  // about 2.5 s in. All the curves and the event are timed from this one value.
  const double s = kLauncherStrike;
  // The plate sinks from 0.78 to 0.5 until 0.80, leaps to 1.2 at the strike and is back by 0.92.
  // The spring's curve uses the same times: squeezed to 0.35 its top is near 0.49, stretched to
  // 2.2 near 1.15, so it stays in touch with the plate. First and last keys agree, so a repeat
  // does not jump.
  clip.Curve(Curve(
      "Plate", "position",
      {{0, {0, 0.78, 0}}, {s - 0.04, {0, 0.5, 0}}, {s, {0, 1.2, 0}}, {s + 0.08, {0, 0.78, 0}}, {1, {0, 0.78, 0}}}));
  clip.Curve(
      Curve("Spring", "scale",
            {{0, {1, 1, 1}}, {s - 0.04, {1, 0.35, 1}}, {s, {1, 2.2, 1}}, {s + 0.08, {1, 1, 1}}, {1, {1, 1, 1}}}));
  clip.Curve(Curve("Charge", "scale", Scales({{0, 0}, {0.2, 0}, {s - 0.04, 1.4}, {s, 0}, {1, 0}})));
  // The second zero key, just before the strike, holds the gust shut. Without it the gust would
  // swell slowly from the start of the clip.
  clip.Curve(Curve("Gust", "scale",
                   {{0, {}},
                    {s - 0.01, {}},
                    {s + 0.02, {2.2, 0.5, 2.2}},
                    {s + 0.1, {2.6, 2.6, 2.6}},
                    {s + 0.15, {1.5, 3.2, 1.5}},
                    {1, {}}}));
  // The ring spreads to twice the reach, the same width as the warning on the ground.
  clip.Curve(Curve("Burst", "scale",
                   {{0, {}},
                    {s, {0.5, 0.005, 0.5}},
                    {s + 0.1, {kLauncherReach * 2, 0.005, kLauncherReach * 2}},
                    {s + 0.13, {}},
                    {1, {}}}));
  // Raised at the very key where the plate is highest, so the hit and the picture agree.
  clip.Event(s, kObsEvent);
  return root;
}

// The stomper: a heavy iron block hauled up its gantry and dropped on the plate below.
constexpr double kStomperReach = 2.4, kStomperSeconds = 2.8, kStomperStrike = 0.86;
constexpr double kBeamY = 4.3, kBlockHalf = 0.6;

// Builds the model and fills `clip`, matched by child names as in Launcher. The block and its
// chain are separate children of the root, so the chain has to be animated in step with the block.
Obj Stomper(Clip& clip) {
  Json item = ItemComponent(kObsHitUp, kStomperReach);
  item["currentHP"] = 1;
  item["ObsForce"] = 700;
  Obj root = Root("Obs1", item);
  root.Add(AnimatorOf("Animations/World/ObsStomper"));
  root.Child(Warning(kStomperReach, palette::kArmyRed));
  root.Child(Part("Plate", "box", Look::Solid({1, 1, 1, 1}).Textured(tex::kHazard), {0, 0.05, 0}, {3.0, 0.1, 3.0}));
  for (int side : {-1, 1}) {
    Obj post(side < 0 ? "PostL" : "PostR");
    // The collider is on the unscaled holder, so its size is given in plain units. Centred at half
    // the beam's height, the post reaches from the ground to 4.3.
    post.At({side * 1.65, kBeamY / 2, 0}).Add(BoxCollider({0.4, kBeamY, 0.4}));
    post.Child(Part("Stones", "box", Stone(), {}, {0.4, kBeamY, 0.4}));
    post.Child(Part("Foot", "box", Look::Solid(palette::kWallShade), {0, -kBeamY / 2 + 0.15, 0}, {0.6, 0.3, 0.6}));
    root.Child(post);
  }
  root.Child(Part("Beam", "box", Look::Solid(palette::kRoof), {0, kBeamY + 0.15, 0}, {3.9, 0.4, 0.55}));
  root.Child(
      Part("Pulley", "cylinder", Look::Solid(palette::kBrass), {0, kBeamY - 0.15, 0}, {0.45, 0.1, 0.45}, {90, 0, 0}));
  // The chain runs from the pulley to the block's top: its middle and length follow the block.
  auto chainAt = [](double blockY) {
    // With the block at 0.7 the chain spans 1.3 to 4.1: middle 2.7, scale 1.4, which is half its
    // length. The block must stay below 3.5, where its top would meet the chain's and the length
    // would turn negative; the highest key is 3.08.
    double top = kBeamY - 0.2, bottom = blockY + kBlockHalf;
    return std::pair<Vec, Vec>{{0, (top + bottom) / 2, 0}, {0.08, (top - bottom) / 2, 0.08}};
  };
  // At `low` the block's underside is at 0.1, exactly the top of the plate.
  const double low = kBlockHalf + 0.1, high = 3.0;
  root.Child(Part("Chain", "cylinder", Look::Solid(palette::kGunmetal), chainAt(low).first, chainAt(low).second));
  Obj block("Block");
  block.At({0, low, 0});
  block.Child(Part("Iron", "box", Look::Solid(palette::kGunmetal.Lighter(0.1)), {}, {1.7, kBlockHalf * 2, 1.7}));
  block.Child(Part("Band", "box", Look::Solid({1, 1, 1, 1}).Textured(tex::kHazard), {}, {1.76, 0.3, 1.76}));
  block.Child(Part("Knob", "sphere", Look::Solid(palette::kBrass), {0, kBlockHalf + 0.1, 0}, {0.35, 0.25, 0.35}));
  root.Child(block);
  // Shock and crack lie just above the plate's top at 0.1 and at slightly different heights, so
  // neither flickers against the other.
  root.Child(Part("Shock", "cylinder", Look::Glow(palette::kWhiteHot, tex::kRing), {0, 0.12, 0}, {0, 0, 0}));
  root.Child(Part("Crack", "cylinder", Look::Glow({1, 1, 1, 0.9}, tex::kCrack), {0, 0.11, 0}, {0, 0, 0}));

  const double s = kStomperStrike;
  // Two lists read in pairs; their length and the loop's bound of 8 must change together. The
  // block is hauled up until 0.62, shudders by 0.08 twice, hangs, then falls between 0.83 and
  // 0.86, less than a tenth of a second in a 2.8 s clip. It rests low to the end, where the clip
  // began.
  const double times[] = {0, 0.62, 0.7, 0.74, 0.78, s - 0.03, s, 1};
  const double heights[] = {low, high, high + 0.08, high, high + 0.08, high, low, low};
  Keys blockKeys, chainPos, chainScale;
  // The chain's middle and length change in proportion to the block's height. Giving all three
  // curves the same key times therefore keeps the chain's end on the block between the keys too.
  for (int k = 0; k < 8; ++k) {
    blockKeys.push_back({times[k], {0, heights[k], 0}});
    chainPos.push_back({times[k], chainAt(heights[k]).first});
    chainScale.push_back({times[k], chainAt(heights[k]).second});
  }
  clip.Curve(Curve("Block", "position", blockKeys));
  clip.Curve(Curve("Chain", "position", chainPos));
  clip.Curve(Curve("Chain", "scale", chainScale));
  const double across = kStomperReach * 2;
  clip.Curve(Curve("Shock", "scale",
                   {{0, {}}, {s, {1, 0.005, 1}}, {s + 0.08, {across, 0.005, across}}, {s + 0.11, {}}, {1, {}}}));
  // The crack is held at zero up to the strike, opens almost at once, and stays until 0.99 so that
  // it is gone before the clip starts over.
  clip.Curve(
      Curve("Crack", "scale", {{0, {}}, {s, {}}, {s + 0.01, {2.6, 0.005, 2.6}}, {0.99, {2.6, 0.005, 2.6}}, {1, {}}}));
  clip.Event(s, kObsEvent);
  return root;
}

// `resource` is a path under the assets folder without its extension, which is added here.
void WriteItem(const std::filesystem::path& assets, const std::string& resource, const Obj& item) {
  WriteJsonFile(assets / (resource + ".json"), item.json());
}

}  // namespace

void WriteItems(const std::filesystem::path& assets) {
  WriteItem(assets, res::kTree, Tree());
  // The order is the numbering: builds[k] is written under res::kBuilds[k], and a Lot in the city
  // layout names its building by such a number. The array is sized by kBuildCount, so raising that
  // without adding a builder would leave a null entry that the loop then calls.
  Obj (*const builds[res::kBuildCount])() = {Cottage, Townhouse, MarketStall, CrateStack, GlassHouse};
  for (int k = 0; k < res::kBuildCount; ++k) WriteItem(assets, res::kBuilds[k], builds[k]());
  // The builders fill these clips, so both controllers have to be written after the obstacles are
  // built; earlier, the clips would still be empty.
  Clip launch(kLauncherSeconds, true), stomp(kStomperSeconds, true);
  WriteItem(assets, res::kObstacles[0], Launcher(launch));
  WriteItem(assets, res::kObstacles[1], Stomper(stomp));
  WriteOneStateController(assets, "Animations/World/ObsLauncher", "Launch", launch);
  WriteOneStateController(assets, "Animations/World/ObsStomper", "Stomp", stomp);
}

}  // namespace combatgen::world
