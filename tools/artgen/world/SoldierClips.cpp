/*
 * Builds the melee and the shooter soldier's animation controllers as JSON documents and writes
 * each to its own file. Poses are made by changing a copy of SoldierRest, clips set those poses
 * and their events at fractions of the clip's length, and Controller wraps the clips in states
 * joined by transitions. The bool `shooter` runs through all of it and picks the rest pose, the
 * arms and the attack. States, parameters and events are tied together by plain strings, so a
 * renamed one must be changed everywhere it is used.
 */
#include "SoldierClips.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "../combat/SceneJson.h"
#include "../combat/SkillDesigns.h"

namespace combatgen::world {

namespace {

// The soldier states the state hook reports (the numbers of the fight's role states).
enum RoleState { kIdle = 0, kMoving = 1, kAttack = 3, kHurt = 5, kDead = 6 };

// The change works on a copy of the rest pose, so a field it leaves alone keeps its rest value.
// Plain assignment drops the rest angle, while += builds on it.
Pose With(bool shooter, const std::function<void(Pose&)>& change) {
  Pose p = SoldierRest(shooter);
  change(p);
  return p;
}

Clip Idle(bool shooter) {
  Pose breathe = With(shooter, [](Pose& p) {
    p.model = {0, -0.02, 0};
    // Added to the rest lean of 4, so the breath peaks at 8.
    p.spine.x += 4;
    p.head = {4, 0, 0};
  });
  Clip c(1.4, true);
  c.At(0, SoldierRest(shooter)).At(0.5, breathe).At(1, SoldierRest(shooter));
  return c;
}

// A march at the soldiers' pace (a little under 4 units a second): knees high, arms swinging,
// the rifle held steady across the chest.
Clip March(bool shooter) {
  // `side` is 1 or -1 and swaps the leading leg: 1 puts legL at -38 and legR at 34, -1 puts them
  // at 38 and -34.
  auto stride = [shooter](int side) {
    return With(shooter, [&](Pose& p) {
      p.model = {0, -0.03, 0};
      p.spine.x = 10;
      p.legL = {-38.0 * side, 0, 0};
      p.legR = {34.0 * side, 0, 0};
      // Each arm swings against the leg on its own side. A shooter skips this and keeps the rest
      // arms, which hold the rifle.
      if (!shooter) {
        p.armL = {32.0 * side, 0, -14};
        p.armR = {-32.0 * side, 0, 12};
      }
    });
  };
  auto passing = [shooter] {
    return With(shooter, [](Pose& p) {
      p.model = {0, 0.06, 0};
      p.spine.x = 10;
      p.legL = {-8, 0, 0};
      p.legR = {-8, 0, 0};
    });
  };
  Clip c(0.5, true);
  // Two steps of 0.25 seconds each. The last key repeats the first, so the cycle closes without a
  // jump.
  c.At(0, stride(1)).At(0.25, passing()).At(0.5, stride(-1)).At(0.75, passing()).At(1, stride(1));
  return c;
}

// Shared by both attack clips. It is not the AttackOver parameter that the Attack state's way back
// to Idle tests: the controller does not link the two.
constexpr const char* kAttackOver = "OnAniAttackOverEvent";

// The melee strike: the mace raised behind the head and brought down across the shield.
Clip Strike() {
  Pose raise = With(false, [](Pose& p) {
    p.model = {0, 0.02, -0.04};
    p.spine = {-12, 28, 0};
    p.head = {-6, -18, 0};
    p.armR = {-165, 0, 25};
    p.armL = {-40, 0, -20};
    p.weapon = {40, 0, 0};
    p.legL = {-16, 0, 0};
    p.legR = {12, 0, 0};
  });
  Pose down = With(false, [](Pose& p) {
    p.model = {0, -0.08, 0.08};
    p.spine = {24, -22, 0};
    p.head = {-12, 14, 0};
    p.armR = {-55, 0, 6};
    p.armL = {-55, 0, -24};
    p.weapon = {95, 0, 0};
    p.legL = {-30, 0, 0};
    p.legR = {20, 0, 0};
  });
  Clip c(0.9, false);
  // Over 0.9 seconds the mace is up at 0.27, lands at about 0.4 and stays down until about 0.56.
  c.At(0, SoldierRest(false))
      .At(0.3, raise, Ease::Out)
      .At(0.44, down, Ease::In)
      .At(0.62, down)
      .At(1, SoldierRest(false));
  c.EventInt(0.3, "OnAniAttackMoveEvent", 150);
  c.Event(0.4, "OnAniAttackEffectEvent");
  // Timed with the first `down` key, so the hit comes as the mace lands; move both together. The
  // namespace is spelled out because a bare Strike would find this function, which takes no
  // arguments.
  c.EventText(0.44, "OnAniAttackTriEvent", combatgen::Strike("Sector", 2.4, 100, false));
  c.Event(0.95, kAttackOver);
  return c;
}

// The shot: the rifle brought up to the shoulder, fired with a kick, then lowered.
Clip Shoot() {
  Pose aim = With(true, [](Pose& p) {
    p.spine = {-2, 0, 0};
    p.head = {6, 0, 0};
    p.armR = {-84, 0, 14};
    p.armL = {-86, 0, -30};
    p.legL = {-14, 0, 0};
    p.legR = {12, 0, 0};
  });
  // Copied from `aim`, so arms and legs stay put and only the body and head jerk back.
  Pose kick = aim;
  kick.model = {0, 0, -0.07};
  kick.spine = {-14, 0, 0};
  kick.head = {-4, 0, 0};
  Clip c(0.8, false);
  c.At(0, SoldierRest(true))
      .At(0.3, aim, Ease::Out)
      .At(0.4, aim)
      .At(0.45, kick, Ease::Out)
      .At(0.6, aim)
      .At(1, SoldierRest(true));
  // Sent as the held aim ends, 0.32 seconds in; the kick peaks at 0.36, after the shot.
  c.Event(0.4, "OnAniShotEvent");
  c.Event(0.95, kAttackOver);
  return c;
}

constexpr const char* kHurtOver = "OnAniHurtOverEvent";

Clip Hurt(bool shooter) {
  Pose flinch = With(shooter, [](Pose& p) {
    p.model = {0, -0.04, -0.1};
    p.modelRot = {-10, 0, 0};
    p.spine = {-20, 12, 0};
    p.head = {-22, 10, 0};
    // Added rather than set, so one flinch suits both rest poses: armL goes from -70 to -40 for a
    // shooter and from -24 to 6 for a melee soldier.
    p.armL.x += 30;
    p.armR.x += 30;
  });
  Clip c(0.45, false);
  c.At(0, SoldierRest(shooter)).At(0.22, flinch, Ease::Out).At(1, SoldierRest(shooter));
  c.Event(0.92, kHurtOver);
  return c;
}

// Knocked flat on the back and left there: fallen soldiers stay on the field.
Clip Dead(bool shooter) {
  Pose reel = With(shooter, [](Pose& p) {
    p.model = {0, 0, -0.1};
    p.modelRot = {-20, 0, 0};
    p.spine = {-22, 0, 0};
    p.head = {-24, 0, 0};
    p.armR = {-120, 0, 45};
    p.armL = {-110, 0, -45};
  });
  Pose down = With(shooter, [](Pose& p) {
    p.model = {0, 0.2, -0.25};
    p.modelRot = {-90, 0, 0};
    p.spine = {-4, 0, 0};
    p.head = {-16, 20, 0};
    p.armR = {-160, 0, 65};
    p.armL = {-150, 0, -70};
    p.legL = {-10, 0, 0};
    p.legR = {6, 0, 0};
  });
  // The same lying pose, lifted by 0.08 and tipped 6 degrees back up.
  Pose bounce = down;
  bounce.model = {0, 0.28, -0.25};
  bounce.modelRot = {-84, 0, 0};
  Clip c(1.0, false);
  c.At(0, SoldierRest(shooter)).At(0.18, reel, Ease::Out).At(0.5, down, Ease::In).At(0.62, bounce, Ease::Out);
  // Ends on `down` instead of the rest pose, so nothing stands the body up again.
  c.At(0.76, down, Ease::In).At(1, down);
  return c;
}

// Indexed by RoleState, so the order must follow its numbers. Jump and Skill fill places 2 and 4,
// which the enum skips; without them kAttack (3) would read the wrong tag.
const char* const kTags[] = {"Idle", "Moving", "Jump", "Attack", "Skill", "Hurt", "Dead"};

// The tag comes from the role, not the name: Run is tagged Moving. With no transitions given, as
// for Dead, the key is left out.
Json State(const std::string& name, RoleState role, const Clip& clip, Json transitions = Json::array()) {
  Json s = {{"name", name}, {"tag", kTags[role]}, {"clip", clip.ToJson()}};
  s["behaviours"] = Json::array({{{"type", "Animator_AniEnter"}, {"RoleState", static_cast<int>(role)}}});
  if (!transitions.empty()) s["transitions"] = std::move(transitions);
  return s;
}

Json On(const std::string& to, const std::string& parameter, const std::string& mode, double seconds) {
  return {{"to", to},
          {"conditions", Json::array({{{"parameter", parameter}, {"mode", mode}}})},
          {"duration", seconds},
          {"fixedDuration", true}};
}

Json Controller(bool shooter) {
  Json doc;
  doc["parameters"] = Json::array({{{"name", "Moving"}, {"type", "bool"}},
                                   {{"name", "Attack"}, {"type", "trigger"}},
                                   {{"name", "AttackOver"}, {"type", "trigger"}},
                                   {{"name", "Hurt"}, {"type", "trigger"}},
                                   {{"name", "HurtOver"}, {"type", "trigger"}},
                                   {{"name", "Dead"}, {"type", "trigger"}}});
  doc["defaultState"] = "Idle";
  // Every living state leaves for a fall first, then for a hit (a second hit restarts the
  // flinch); the fallen state has no way out, whatever triggers are still set.
  auto living = [](std::initializer_list<Json> own) {
    Json list = Json::array({On("Dead", "Dead", "If", 0.05), On("Hurt", "Hurt", "If", 0.05)});
    for (const Json& t : own) list.push_back(t);
    return list;
  };
  const Json attack = On("Attack", "Attack", "If", 0.06);
  // Attack and Hurt lead back only to Idle, so a soldier whose Moving is still set passes through
  // Idle before running again. A hit can cut an attack short before its closing event.
  doc["states"] = Json::array({
      State("Idle", kIdle, Idle(shooter), living({On("Run", "Moving", "If", 0.1), attack})),
      State("Run", kMoving, March(shooter), living({On("Idle", "Moving", "IfNot", 0.12), attack})),
      State("Attack", kAttack, shooter ? Shoot() : Strike(), living({On("Idle", "AttackOver", "If", 0.12)})),
      State("Hurt", kHurt, Hurt(shooter), living({On("Idle", "HurtOver", "If", 0.1)})),
      State("Dead", kDead, Dead(shooter)),
  });
  return doc;
}

}  // namespace

// Every clip except the march opens on this pose, and the += changes build on it, so an edit here
// shifts them too.
Pose SoldierRest(bool shooter) {
  Pose p;
  p.spine = {4, 0, 0};
  if (shooter) {
    p.armR = {-62, 0, 12};
    p.armL = {-70, 0, -30};
  } else {
    p.armL = {-24, 0, -14};
    p.armR = {-22, 0, 12};
    p.weapon = {70, 0, 0};
  }
  return p;
}

void WriteSoldierControllers(const std::filesystem::path& assets) {
  WriteJsonFile(assets / (std::string(kMeleeController) + ".json"), Controller(false));
  WriteJsonFile(assets / (std::string(kShooterController) + ".json"), Controller(true));
}

}  // namespace combatgen::world
