/*
 * Builds an animation controller as a JSON document and writes it out: parameters, a default state
 * and states that each carry a whole clip. The clip functions describe a motion by a few poses and
 * events placed at shares of the clip's length. State turns such a clip into JSON with its tag and
 * entry hook, while Transition and Condition supply the ways out. idle and Run lead to each other,
 * the other states lead back to idle, and Dead has no way out. States, parameters and events are
 * tied together by plain strings, so a renamed one has to change wherever it is used.
 */
#include "FighterController.h"

#include <functional>
#include <string>

#include "FighterPose.h"
#include "SkillDesigns.h"

namespace combatgen {

namespace {

// The fighter states the state hook reports (the numbers of the fight's role states).
enum RoleState { kIdle = 0, kMoving = 1, kJump = 2, kAttack = 3, kSkill = 4, kHurt = 5, kDead = 6 };
// Indexed by RoleState, so the order has to follow the enum: kHurt is 5 and finds "Hurt". A new
// role needs an entry in both, or State reads past the end.
const char* const kRoleStateNames[] = {"Idle", "Moving", "Jump", "Attack", "Skill", "Hurt", "Dead"};

Json Condition(const std::string& parameter, const std::string& mode) {
  return {{"parameter", parameter}, {"mode", mode}};
}

// An empty condition list is left out of the JSON, which the skill states use for a transition
// that waits on time alone. fixedDuration marks the blend as seconds, so 0.12 lasts as long after
// the 0.34-second run as after the 0.8-second finisher.
Json Transition(const std::string& to, Json conditions, double seconds) {
  Json t = {{"to", to}};
  if (!conditions.empty()) t["conditions"] = std::move(conditions);
  t["duration"] = seconds;
  t["fixedDuration"] = true;
  return t;
}

// The tag and the number given to the hook both come from the one role argument, so they can't
// disagree. States may share a role: Hurt and Hit both report 5.
Json State(const std::string& name, RoleState role, const Clip& clip, Json transitions = Json::array()) {
  Json s = {{"name", name}, {"tag", kRoleStateNames[role]}, {"clip", clip.ToJson()}};
  s["behaviours"] = Json::array({{{"type", "Animator_AniEnter"}, {"RoleState", static_cast<int>(role)}}});
  if (!transitions.empty()) s["transitions"] = std::move(transitions);
  return s;
}

// Starts from the rest pose, so a change names just the parts it moves. The change runs before
// With returns, which is why the lambdas in Run may capture their arguments by reference.
Pose With(const std::function<void(Pose&)>& change) {
  Pose p = RestPose();
  change(p);
  return p;
}

// ---------------------------------------------------------------------------------------------

Clip Idle() {
  Pose breathe = With([](Pose& p) {
    p.model = {0, -0.025, 0};
    p.spine = {7, 0, 0};
    p.head = {3, 0, 0};
    p.armL = {-6, 0, -15};
    p.armR = {-28, 0, 15};
    p.weapon = {56, 0, 0};
  });
  Clip c(1.6, true);
  c.At(0, RestPose()).At(0.5, breathe).At(1, RestPose());
  return c;
}

// A run at the fighters' walking speed (8 units a second): two long strides a cycle, quick
// enough that the feet keep up with the ground, arms against the legs, the weapon arm half up.
Clip Run() {
  // side is 1 or -1 and mirrors the stride. At 1, legL is at -50 and legR at 46, while armL at 36
  // goes against its leg; armR swings 18 degrees around -45, so it is at -63, then at -27. The
  // head turns 9 degrees against the spine to offset its twist.
  auto stride = [](int side, double bob) {
    return With([&](Pose& p) {
      p.model = {0, bob, 0};
      p.spine = {16, -9.0 * side, 0};
      p.head = {-8, 9.0 * side, 0};
      p.legL = {-50.0 * side, 0, 0};
      p.legR = {46.0 * side, 0, 0};
      p.armL = {36.0 * side, 0, -14};
      p.armR = {-45 - 18.0 * side, 0, 14};
      p.weapon = {70, 0, 0};
    });
  };
  auto passing = [](double bob) {
    return With([&](Pose& p) {
      p.model = {0, bob, 0};
      p.spine = {16, 0, 0};
      p.head = {-8, 0, 0};
      p.armL = {0, 0, -14};
      p.armR = {-45, 0, 14};
      p.weapon = {70, 0, 0};
      p.legL = {-12, 0, 0};
      p.legR = {-12, 0, 0};
    });
  };
  // At 8 units a second, 0.34 seconds cover 2.72 units, or 1.36 a stride; another walking speed
  // needs another length, or the feet slide. The pose at 1 repeats the one at 0 so that the loop
  // closes without a jump.
  Clip c(0.34, true);
  c.At(0, stride(1, -0.04)).At(0.25, passing(0.1)).At(0.5, stride(-1, -0.04)).At(0.75, passing(0.1));
  c.At(1, stride(1, -0.04));
  return c;
}

constexpr const char* kAttackTri = "OnAniAttackTriEvent";
constexpr const char* kAttackEffect = "OnAniAttackEffectEvent";
constexpr const char* kAttackMove = "OnAniAttackMoveEvent";
constexpr const char* kAttackOver = "OnAniAttackOverEvent";

// The combo's strikes come early in each clip, so its window (from half to nine tenths of the
// clip) falls in the recovery, when a second press reads as "keep going".

// First strike: a flat sweep from right to left.
Clip Combo1() {
  Pose wind = With([](Pose& p) {
    p.model = {0, -0.06, 0};
    p.spine = {8, 58, 0};
    p.head = {0, -40, 0};
    p.armR = {-80, 0, 40};
    p.armL = {-30, 0, -25};
    p.weapon = {150, 0, 0};
    p.legL = {-18, 0, 0};
    p.legR = {12, 0, 0};
  });
  Pose through = With([](Pose& p) {
    p.model = {0, -0.1, 0.05};
    p.spine = {12, -58, 0};
    p.head = {0, 30, 0};
    p.armR = {-88, 0, 8};
    p.armL = {-20, 0, -35};
    p.weapon = {172, 0, 0};
    p.legL = {-28, 0, 0};
    p.legR = {18, 0, 0};
  });
  Pose follow = through;
  follow.spine = {8, -64, 0};
  follow.armR = {-70, 0, -12};
  Clip c(0.55, false);
  c.At(0, RestPose()).At(0.22, wind, Ease::Out).At(0.36, through, Ease::Linear).At(0.55, follow).At(1, RestPose());
  // The events keep the order of the swing: the move during the wind-up, the effect at 0.28, then
  // the strike at 0.34, about 0.187 seconds in and just ahead of the through pose at 0.36.
  // Shifting the poses means shifting these too.
  c.EventInt(0.18, kAttackMove, 220);
  c.EventIntFloat(0.28, kAttackEffect, 0, 0.25);
  c.EventText(0.34, kAttackTri, Strike("Sector", 1, 60, false));
  c.Event(0.96, kAttackOver);
  return c;
}

// Second strike: a backhand rising from low left to high right.
Clip Combo2() {
  // The spine turns from -58 to 52, against the first strike's 58 to -58, so the two swings
  // alternate.
  Pose low = With([](Pose& p) {
    p.model = {0, -0.12, 0};
    p.spine = {14, -58, 0};
    p.head = {0, 35, 0};
    p.armR = {-45, 0, -30};
    p.armL = {-25, 0, -30};
    p.weapon = {150, 0, 0};
    p.legL = {-25, 0, 0};
    p.legR = {20, 0, 0};
  });
  Pose high = With([](Pose& p) {
    p.model = {0, 0.02, 0.05};
    p.spine = {0, 52, 0};
    p.head = {-5, -30, 0};
    p.armR = {-140, 0, 42};
    p.armL = {-30, 0, -40};
    p.weapon = {172, 0, 0};
    p.legL = {-20, 0, 0};
    p.legR = {25, 0, 0};
  });
  Pose hold = high;
  hold.spine = {-4, 58, 0};
  hold.armR = {-150, 0, 48};
  Clip c(0.55, false);
  c.At(0, RestPose()).At(0.2, low, Ease::Out).At(0.36, high, Ease::Linear).At(0.55, hold).At(1, RestPose());
  c.EventInt(0.16, kAttackMove, 220);
  c.EventIntFloat(0.27, kAttackEffect, 1, 0.25);
  c.EventText(0.33, kAttackTri, Strike("Sector", 1, 60, false));
  c.Event(0.96, kAttackOver);
  return c;
}

// The finisher: a hop, the weapon raised in both hands and brought down hard; a heavy hit.
Clip Combo3() {
  Pose raise = With([](Pose& p) {
    p.model = {0, 0.32, 0};
    p.spine = {-14, 0, 0};
    p.head = {-10, 0, 0};
    p.armR = {-172, 0, 10};
    p.armL = {-160, 0, -14};
    p.weapon = {185, 0, 0};
    p.legL = {-45, 0, 0};
    p.legR = {-15, 0, 0};
  });
  Pose smash = With([](Pose& p) {
    p.model = {0, -0.16, 0.1};
    p.spine = {32, 0, 0};
    p.head = {-10, 0, 0};
    p.armR = {-80, 0, 6};
    p.armL = {-78, 0, -6};
    p.weapon = {166, 0, 0};
    p.legL = {-40, 0, 0};
    p.legR = {28, 0, 0};
  });
  Clip c(0.8, false);
  // Ease::In makes the drop gather speed: halfway through its time the body has gone a quarter of
  // the way. The strike event shares the 0.42 of the smash pose, 0.336 seconds in, and the
  // repeated pose at 0.66 holds the blow for about 0.19 seconds.
  c.At(0, RestPose()).At(0.28, raise, Ease::Out).At(0.42, smash, Ease::In).At(0.66, smash).At(1, RestPose());
  c.EventInt(0.2, kAttackMove, 350);
  c.EventIntFloat(0.4, kAttackEffect, 2, 0.4);
  c.EventText(0.42, kAttackTri, Strike("Sector", 1.5, 80, true));
  c.Event(0.96, kAttackOver);
  return c;
}

// Up with the arms, knees tucked at the top, legs out to land; the last pose holds until the
// fighter is down.
Clip Jump() {
  Pose launch = With([](Pose& p) {
    p.model = {0, -0.08, 0};
    p.spine = {-6, 0, 0};
    p.armR = {-150, 0, 25};
    p.armL = {-150, 0, -25};
    p.weapon = {100, 0, 0};
    p.legL = {-15, 0, 0};
    p.legR = {15, 0, 0};
  });
  Pose tuck = With([](Pose& p) {
    p.model = {0, 0.25, 0};
    p.spine = {18, 0, 0};
    p.armR = {-70, 0, 45};
    p.armL = {-60, 0, -45};
    p.weapon = {95, 0, 0};
    p.legL = {-85, 0, 0};
    p.legR = {-55, 0, 0};
  });
  Pose land = With([](Pose& p) {
    p.spine = {8, 0, 0};
    p.armR = {-50, 0, 55};
    p.armL = {-40, 0, -55};
    p.weapon = {80, 0, 0};
    p.legL = {-25, 0, 0};
    p.legR = {12, 0, 0};
  });
  Clip c(0.9, false);
  // Opens in the launch pose, not at rest, so the leap shows from the first frame. There is no
  // over event, because the state leaves once Jumping is false, however long the fall takes.
  c.At(0, launch).At(0.3, tuck, Ease::Out).At(1, land);
  return c;
}

constexpr const char* kHurtOver = "OnAniHurtOverEvent";

// A light hit: a flinch back and straight again.
Clip Hurt() {
  Pose flinch = With([](Pose& p) {
    p.model = {0, -0.06, -0.08};
    p.modelRot = {-6, 0, 0};
    p.spine = {-18, 10, 0};
    p.head = {-18, 8, 0};
    p.armL = {-40, 0, -32};
    p.armR = {-30, 0, 32};
    p.weapon = {80, 0, 0};
  });
  Clip c(0.4, false);
  c.At(0, RestPose()).At(0.2, flinch, Ease::Out).At(1, RestPose());
  c.Event(0.94, kHurtOver);
  return c;
}

// A heavy hit: thrown back with the arms flung up, doubled over, then up again.
Clip Hit() {
  Pose thrown = With([](Pose& p) {
    p.model = {0, 0.22, -0.25};
    p.modelRot = {-24, 0, 0};
    p.spine = {-22, 0, 0};
    p.head = {-28, 0, 0};
    p.armR = {-140, 0, 60};
    p.armL = {-140, 0, -60};
    p.weapon = {40, 0, 0};
    p.legL = {-35, 0, 0};
    p.legR = {12, 0, 0};
  });
  Pose doubled = With([](Pose& p) {
    p.model = {0, -0.14, -0.1};
    p.modelRot = {-6, 0, 0};
    p.spine = {28, 0, 0};
    p.head = {12, 0, 0};
    p.armR = {12, 0, 22};
    p.armL = {16, 0, -22};
    p.weapon = {40, 0, 0};
    p.legL = {-30, 0, 0};
    p.legR = {20, 0, 0};
  });
  Clip c(0.8, false);
  // Setting the doubled pose at both 0.42 and 0.68 holds it for about 0.21 seconds, which sets
  // this hit apart from the quick flinch.
  c.At(0, RestPose()).At(0.14, thrown, Ease::Out).At(0.42, doubled).At(0.68, doubled).At(1, RestPose());
  c.Event(0.94, kHurtOver);
  return c;
}

// Reeling, then down on the back, a small bounce, and still.
Clip Dead() {
  Pose reel = With([](Pose& p) {
    p.model = {0, 0, -0.1};
    p.modelRot = {-18, 0, 0};
    p.spine = {-24, 0, 0};
    p.head = {-25, 0, 0};
    p.armR = {-130, 0, 50};
    p.armL = {-120, 0, -50};
    p.weapon = {30, 0, 0};
  });
  Pose down = With([](Pose& p) {
    p.model = {0, 0.24, -0.3};
    p.modelRot = {-90, 0, 0};
    p.spine = {-6, 0, 0};
    p.head = {-20, 25, 0};
    p.armR = {-165, 0, 70};
    p.armL = {-150, 0, -75};
    p.weapon = {20, 0, 0};
    p.legL = {-12, 0, 0};
    p.legR = {8, 0, 0};
  });
  Pose bounce = down;
  bounce.model = {0, 0.34, -0.3};
  bounce.modelRot = {-82, 0, 0};
  Clip c(1.1, false);
  // Ease::In speeds the body into each landing and Ease::Out slows the bounce between them. The
  // down pose is set again at 1, so the body lies still for the last 0.26 seconds.
  c.At(0, RestPose()).At(0.16, reel, Ease::Out).At(0.5, down, Ease::In).At(0.62, bounce, Ease::Out);
  c.At(0.76, down, Ease::In).At(1, down);
  return c;
}

}  // namespace

void WriteFighterController(const std::filesystem::path& assets) {
  Json doc;
  doc["parameters"] = Json::array({{{"name", "Moving"}, {"type", "bool"}},
                                   {{"name", "Jumping"}, {"type", "bool"}},
                                   {{"name", "ComboCount"}, {"type", "int"}},
                                   {{"name", "AttackOver"}, {"type", "trigger"}},
                                   {{"name", "HurtOver"}, {"type", "trigger"}},
                                   {{"name", "Dead"}, {"type", "trigger"}},
                                   {{"name", "Hit"}, {"type", "trigger"}},
                                   {{"name", "Hurt"}, {"type", "trigger"}}});
  doc["defaultState"] = "idle";
  Json states = Json::array();
  states.push_back(
      State("idle", kIdle, Idle(), Json::array({Transition("Run", Json::array({Condition("Moving", "If")}), 0.1)})));
  states.push_back(State("Run", kMoving, Run(),
                         Json::array({Transition("idle", Json::array({Condition("Moving", "IfNot")}), 0.12)})));
  // The attacks' one transition waits for the AttackOver trigger and has no exit time behind it,
  // unlike the skills below. The list is the same for all three strikes, so they return to idle
  // alike.
  const Json attackOver = Json::array({Transition("idle", Json::array({Condition("AttackOver", "If")}), 0.12)});
  states.push_back(State("ComboAttack1", kAttack, Combo1(), attackOver));
  states.push_back(State("ComboAttack2", kAttack, Combo2(), attackOver));
  states.push_back(State("ComboAttack3", kAttack, Combo3(), attackOver));
  states.push_back(State("Jump", kJump, Jump(),
                         Json::array({Transition("idle", Json::array({Condition("Jumping", "IfNot")}), 0.08)})));
  for (int n = 0; n < kSkillCount; ++n) {
    // The skill's last event cross-fades to idle; should it ever not come, the clip's end does.
    Json fallback = Transition("idle", Json::array(), 0.1);
    // exitTime counts in clip lengths, so 1.0 is the end of one pass. Transition has no argument
    // for it, so it is added before the state is built.
    fallback["exitTime"] = 1.0;
    states.push_back(State("Skill" + std::to_string(n), kSkill, SkillClip(n), Json::array({fallback})));
  }
  const Json hurtOver = Json::array({Transition("idle", Json::array({Condition("HurtOver", "If")}), 0.1)});
  states.push_back(State("Hurt", kHurt, Hurt(), hurtOver));
  states.push_back(State("Hit", kHurt, Hit(), hurtOver));
  states.push_back(State("Dead", kDead, Dead()));
  doc["states"] = states;
  WriteJsonFile(assets / "Animations" / "Combat" / "Fighter.json", doc);
}

}  // namespace combatgen
