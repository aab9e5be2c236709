// Animator playback: transitions, exit times, cross-fades, events, state behaviours and curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// What reached the object: events with their arguments, and state entries and exits.
struct Recorder : Component {
  std::vector<std::string> log;
  void Awake() override {
    // The name is captured by value as a pointer to a string literal, which outlives the loop, so
    // each handler logs under its own name. An event outside these four finds no handler in this
    // component.
    for (const char* name : {"OnAniA", "OnAniB", "OnAniC", "OnAniAttackTriEvent"})
      RegisterHandler(name, [this, name](const EventArgs& e) {
        log.push_back(Str(name, "(", e.stringParameter, ",", e.intParameter, ",", e.floatParameter, ")"));
      });
  }
};

// Counts its own entries and also writes entries and exits to the Recorder on the animator's
// object. Sharing that one log lets a test check the order across several states, while the
// counter shows which instance was entered.
struct EntryProbe : StateMachineBehaviour {
  std::string label;
  int enters = 0;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override {
    ++enters;
    // Without a Recorder on the object only the counter moves.
    if (auto* r = animator.GetComponent<Recorder>()) r->log.push_back(Str("enter ", label, " ", info.name()));
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info) override {
    if (auto* r = animator.GetComponent<Recorder>()) r->log.push_back(Str("exit ", label, " ", info.name()));
  }
};
ARENA_STATE_BEHAVIOUR(EntryProbe) { type.Field("label", &EntryProbe::label); }

// Frames of 0.05 s: a one-second clip moves 0.05 of its length a frame.
class AnimatorTest : public ::testing::Test {
 protected:
  testing_support::TestApp app{{}, 1, 0.05};

  // Builds an animated object from controller JSON, on the given object or on a new one. Nothing
  // is played yet: the animator enters a state in the next Step, so a test can still set
  // parameters or call Play first.
  Animator* Make(const std::string& json, GameObject* go = nullptr) {
    if (!go) go = GameObject::Create("Fighter");
    // Each call replaces the fixture's pointer, so a test with two animators must save the first
    // Recorder before it makes the second.
    recorder = go->AddComponent<Recorder>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(AnimatorController::FromJson(Json::parse(json), "test.json"));
    return a;
  }
  static std::string State(const Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name(); }
  static float Time(const Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime(); }

  Recorder* recorder = nullptr;
};

// Leaves "idle" by one transition for each kind of test. With all parameters at zero or false none
// of them is met: 0 is not 2, not below 0, and lies between -0.5 and 0.5. No duration is given, so
// a change of state is complete within one frame.
const char* kParameters = R"({
  "parameters": [ { "name": "Moving", "type": "bool" }, { "name": "ComboCount", "type": "int" },
                  { "name": "Speed", "type": "float" }, { "name": "Attack", "type": "trigger" } ],
  "states": [
    { "name": "idle", "clip": { "length": 1, "loop": true }, "transitions": [
        { "to": "walk", "conditions": [ { "parameter": "Moving", "mode": "If" } ] },
        { "to": "combo", "conditions": [ { "parameter": "ComboCount", "mode": "Equals", "threshold": 2 } ] },
        { "to": "low", "conditions": [ { "parameter": "ComboCount", "mode": "Less", "threshold": 0 } ] },
        { "to": "fast", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.5 } ] },
        { "to": "slow", "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": -0.5 } ] },
        { "to": "attack", "conditions": [ { "parameter": "Attack", "mode": "If" } ] } ] },
    { "name": "walk", "transitions": [ { "to": "idle", "conditions": [ { "parameter": "Moving", "mode": "IfNot" } ] } ] },
    { "name": "combo", "transitions": [ { "to": "idle", "conditions": [ { "parameter": "ComboCount", "mode": "NotEqual", "threshold": 2 } ] } ] },
    { "name": "low" }, { "name": "fast" }, { "name": "slow" },
    { "name": "attack", "clip": { "length": 0.25 }, "transitions": [ { "to": "idle", "exitTime": 1 } ] } ] })";

TEST_F(AnimatorTest, ParametersOfEveryKindLeadToTheirState) {
  // The setters are plain function pointers, so the lambdas in the table can't capture anything;
  // all they need comes in as the animator.
  struct Case {
    const char* what;
    void (*set)(Animator*);
    const char* expected;
  };
  // The "not met" rows pin down the edges: Greater is strict, so a Speed of exactly 0.5 does not
  // pass a threshold of 0.5, and a ComboCount of 1 does not equal 2.
  const Case cases[] = {
      {"bool If", [](Animator* a) { a->SetBool("Moving", true); }, "walk"},
      {"int Equals", [](Animator* a) { a->SetInteger("ComboCount", 2); }, "combo"},
      {"int Equals, not met", [](Animator* a) { a->SetInteger("ComboCount", 1); }, "idle"},
      {"int Less", [](Animator* a) { a->SetInteger("ComboCount", -1); }, "low"},
      {"float Greater", [](Animator* a) { a->SetFloat("Speed", 0.75f); }, "fast"},
      {"float Greater, not met", [](Animator* a) { a->SetFloat("Speed", 0.5f); }, "idle"},
      {"float Less", [](Animator* a) { a->SetFloat("Speed", -0.75f); }, "slow"},
      {"trigger", [](Animator* a) { a->SetTrigger("Attack"); }, "attack"},
      {"trigger reset before use",
       [](Animator* a) {
         // Both calls come between two frames, so no transition ever gets to see the trigger set.
         a->SetTrigger("Attack");
         a->ResetTrigger("Attack");
       },
       "idle"},
  };
  for (const Case& c : cases) {
    Animator* a = Make(kParameters);
    app->Step();
    // The step before this enters the default state with nothing set, which proves that the change
    // seen later comes from the case's setter.
    ASSERT_EQ(State(a), "idle") << c.what;
    c.set(a);
    app->Step();
    EXPECT_EQ(State(a), c.expected) << c.what;
  }
}

TEST_F(AnimatorTest, ConditionsAreReadBackAndUndoneTransitionsReturn) {
  Animator* a = Make(kParameters);
  a->SetBool("Moving", true);
  // 7 is not 2 and 0.25 is below 0.5, so these values open no transition and "Moving" alone
  // decides where idle leads.
  a->SetInteger("ComboCount", 7);
  a->SetFloat("Speed", 0.25f);
  EXPECT_TRUE(a->GetBool("Moving"));
  EXPECT_EQ(a->GetInteger("ComboCount"), 7);
  EXPECT_EQ(a->GetFloat("Speed"), 0.25f);
  app->Step();
  EXPECT_EQ(State(a), "walk");
  a->SetBool("Moving", false);
  app->Step();
  EXPECT_EQ(State(a), "idle");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTestsIt) {
  Animator* a = Make(kParameters);
  a->SetTrigger("Attack");
  app->Step();  // enters idle, then takes the trigger into "attack"
  EXPECT_EQ(State(a), "attack");
  // The clip moves 0.05 / 0.25 = 0.2 of its length a frame, which makes 1.0 after five.
  app->StepFrames(5);  // 0.25 s clip: its exit time passes on the fifth frame
  EXPECT_EQ(State(a), "idle");
  app->StepFrames(3);
  EXPECT_EQ(State(a), "idle") << "the trigger fired once and was used up";
}

TEST_F(AnimatorTest, UnknownParametersAndStatesWarnAndChangeNothing) {
  // Must exist before the calls that warn, or their messages would not be captured.
  LogCapture log;
  Animator* a = Make(kParameters);
  app->Step();
  a->SetBool("Jumping", true);
  a->SetInteger("Moving", 1);  // a bool, not an int
  a->Play("Fly");
  app->Step();
  // Had the wrongly typed SetInteger written its 1 into "Moving", the step would have led to walk.
  EXPECT_EQ(State(a), "idle");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetBool of \"Jumping\": no such parameter"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetInteger of \"Moving\": the parameter is of another type"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state \"Fly\""));
}

TEST_F(AnimatorTest, ExitTimeFiresOnTheFrameThePlayReachesIt) {
  Animator* a = Make(R"({ "states": [
    { "name": "idle", "clip": { "length": 1, "loop": true } },
    { "name": "attack", "clip": { "length": 0.5 }, "transitions": [ { "to": "idle", "exitTime": 0.8 } ] } ] })");
  app->Step();
  a->Play("attack");
  // Play takes effect within the next frame and that frame already counts, so seven frames give
  // 0.7 and the eighth reaches the exit time of 0.8.
  app->StepFrames(7);  // 0.1 of the half-second clip a frame
  EXPECT_EQ(State(a), "attack");
  EXPECT_NEAR(Time(a), 0.7f, 1e-5);
  app->Step();
  EXPECT_EQ(State(a), "idle");
  // The frame that takes the transition does not also move the new state on; idle reaches 0.05
  // only with the step after.
  EXPECT_NEAR(Time(a), 0.0f, 1e-5) << "the destination starts at its offset";
  app->Step();
  EXPECT_NEAR(Time(a), 0.05f, 1e-5);
}

TEST_F(AnimatorTest, OnALoopAnExitTimeIsTestedOnEachPassThroughIt) {
  Animator* a = Make(R"({ "parameters": [ { "name": "Go", "type": "bool" } ], "states": [
    { "name": "run", "clip": { "length": 1, "loop": true }, "transitions": [
        { "to": "stop", "exitTime": 0.5, "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
    { "name": "stop" } ] })");
  // The exit time is a moment to be passed, not a threshold to be above. Setting Go at 0.6
  // therefore changes nothing until the play comes to 1.5, which is 0.5 of the second pass: 12 +
  // 17 frames make 1.45, and one more gets there.
  app->StepFrames(12);  // 0.6: the first pass through 0.5 went by with Go false
  a->SetBool("Go", true);
  app->StepFrames(17);  // up to 1.45
  EXPECT_EQ(State(a), "run") << "waits for the next pass through the exit time";
  EXPECT_NEAR(Time(a), 1.45f, 1e-4);
  app->Step();  // 1.5
  EXPECT_EQ(State(a), "stop");
}

TEST_F(AnimatorTest, CrossFadesRunTheirDurationThenHandOver) {
  Animator* a = Make(R"({ "parameters": [ { "name": "Go", "type": "trigger" }, { "name": "Fixed", "type": "trigger" } ],
    "states": [
      { "name": "idle", "clip": { "length": 2, "loop": true }, "transitions": [
          { "to": "walk", "duration": 0.25, "offset": 0.5, "conditions": [ { "parameter": "Go", "mode": "If" } ] },
          { "to": "walk", "duration": 0.2, "fixedDuration": true, "conditions": [ { "parameter": "Fixed", "mode": "If" } ] } ] },
      { "name": "walk", "clip": { "length": 1, "loop": true } } ] })");
  // The hand-over time is what "walk" has played during the fade, on top of its offset. For "Go"
  // that is 0.5 + 10 * 0.05 = 1.0, and for "Fixed" 4 * 0.05 = 0.2.
  struct Case {
    const char* trigger;
    int fadeFrames;
    float walkTimeAtHandOver;
  };
  // 0.25 of a two-second state is 0.5 s, ten frames; the fixed fade is 0.2 s, four frames.
  for (const Case c : {Case{"Go", 10, 0.5f + 10 * 0.05f}, Case{"Fixed", 4, 4 * 0.05f}}) {
    // Puts the animator back in idle, since the case before has left it in walk.
    a->Play("idle");
    app->Step();
    a->SetTrigger(c.trigger);
    // This frame finds the trigger and starts the fade, but counts neither towards the fade nor
    // towards walk's time. The fade frames are the ones stepped after it.
    app->Step();
    ASSERT_TRUE(a->IsInTransition(0)) << c.trigger;
    EXPECT_EQ(State(a), "idle") << "the source stays current while it fades out";
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("walk"));
    app->StepFrames(c.fadeFrames - 1);
    EXPECT_TRUE(a->IsInTransition(0)) << c.trigger;
    app->Step();
    EXPECT_FALSE(a->IsInTransition(0)) << c.trigger;
    EXPECT_EQ(State(a), "walk");
    EXPECT_NEAR(Time(a), c.walkTimeAtHandOver, 1e-4) << c.trigger;
  }
}

TEST_F(AnimatorTest, PlayAndCrossFadeByName) {
  Animator* a = Make(R"({ "states": [
    { "name": "idle", "tag": "Calm", "clip": { "length": 1, "loop": true } },
    { "name": "skill", "tag": "Busy", "speed": 2, "clip": { "length": 1 } } ] })");
  app->Step();
  a->Play("skill", 0.5f);
  app->Step();
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("skill"));
  EXPECT_TRUE(info.IsTag("Busy"));
  EXPECT_FALSE(info.IsName("idle"));
  // One frame is 0.05 s, and at speed 2 on a one-second clip that adds 0.1 to the 0.5 it was
  // started at.
  EXPECT_NEAR(info.normalizedTime(), 0.6f, 1e-5) << "half way, then one frame at the state's double speed";
  // The reported length is the time a pass really takes: one second of clip at double speed is 0.5
  // s.
  EXPECT_FLOAT_EQ(info.length(), 0.5f);

  a->speed = 0.5f;
  app->Step();
  // Both speeds multiply: 0.05 * 2 * 0.5 adds 0.05 to the 0.6 from before.
  EXPECT_NEAR(Time(a), 0.65f, 1e-5) << "the animator's speed scales on top";
  // Back to normal, so that the frame counts of the fade below hold.
  a->speed = 1.0f;

  // 0.5 of the skill's half-second pass: five frames.
  a->CrossFade("idle", 0.5f);
  // A fade asked for by CrossFade counts from the very next frame. A fade started by a condition
  // spends one frame on finding it first, so it needs one step more for the same duration.
  app->StepFrames(4);
  EXPECT_TRUE(a->IsInTransition(0));
  app->Step();
  EXPECT_EQ(State(a), "idle");
  EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(AnimatorTest, PlayCutsARunningCrossFadeShort) {
  Animator* a = Make(R"({ "states": [ { "name": "a", "behaviours": [ { "type": "EntryProbe", "label": "A" } ] },
    { "name": "b", "behaviours": [ { "type": "EntryProbe", "label": "B" } ] },
    { "name": "c", "behaviours": [ { "type": "EntryProbe", "label": "C" } ] } ] })");
  app->Step();
  a->CrossFade("b", 0.5f);
  app->Step();
  a->Play("c");
  app->Step();
  EXPECT_EQ(State(a), "c");
  EXPECT_FALSE(a->IsInTransition(0));
  // During a fade both states are entered: b is entered when the fade begins, while a is not left
  // yet. Play then has two states to leave, the source first and the fading-in one second, before
  // it enters c.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"enter A a", "enter B b", "exit A a", "exit B b", "enter C c"}));
}

// The states have no transitions of their own, so every change not made by Play comes from the
// any-state list. "dead" leaves out canTransitionToSelf and may restart itself; "stun" forbids it.
const char* kAnyState =
    R"({ "parameters": [ { "name": "Dead", "type": "trigger" }, { "name": "Stunned", "type": "bool" } ],
  "states": [
    { "name": "idle", "clip": { "length": 1, "loop": true } },
    { "name": "walk", "clip": { "length": 1, "loop": true } },
    { "name": "dead", "behaviours": [ { "type": "EntryProbe", "label": "dead" } ] },
    { "name": "stun", "behaviours": [ { "type": "EntryProbe", "label": "stun" } ] } ],
  "anyStateTransitions": [
    { "to": "dead", "conditions": [ { "parameter": "Dead", "mode": "If" } ] },
    { "to": "stun", "canTransitionToSelf": false, "conditions": [ { "parameter": "Stunned", "mode": "If" } ] } ] })";

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryState) {
  for (const char* from : {"idle", "walk", "stun"}) {
    Animator* a = Make(kAnyState);
    // "stun" is reached here by name with Stunned still false, so only the trigger can move the
    // animator on.
    a->Play(from);
    app->Step();
    ASSERT_EQ(State(a), from);
    a->SetTrigger("Dead");
    app->Step();
    EXPECT_EQ(State(a), "dead") << "from " << from;
  }
}

TEST_F(AnimatorTest, AnyStateTransitionsRestartTheirStateOnlyWhenAllowed) {
  Animator* a = Make(kAnyState);
  a->SetBool("Stunned", true);
  // Stunned is true on all five frames, so the transition's condition is met again on each frame
  // after the first.
  app->StepFrames(5);
  EXPECT_EQ(State(a), "stun");
  // The animator is in "stun", yet the behaviour returned belongs to "dead", which comes earlier
  // in the file. The lookup by type does not follow the current state, so a test with several
  // EntryProbes should go by the log.
  EXPECT_EQ(a->GetBehaviour<EntryProbe>()->label, "dead");
  int stunEnters = 0, deadEnters = 0;
  // Adds 1 for each matching line, as a true comparison counts as 1.
  for (auto& line : recorder->log) stunEnters += line == "enter stun stun";
  EXPECT_EQ(stunEnters, 1) << "a bool that stays true does not restart a state that may not transition to itself";

  // With Stunned left on, the any-state transition to "stun" would be open again as soon as the
  // animator is in "dead".
  a->SetBool("Stunned", false);
  a->SetTrigger("Dead");
  app->Step();
  // Set while already in "dead", so this one tests the restart.
  a->SetTrigger("Dead");
  app->Step();
  for (auto& line : recorder->log) deadEnters += line == "enter dead dead";
  EXPECT_EQ(deadEnters, 2) << "each trigger re-enters a state that may transition to itself";
}

// Event times are fractions of the clip. The swing lists 0.5 before 0, so firing in order depends
// on the events being sorted on load. The burst lasts only 0.2 s, which lets one long frame run
// past its end.
const char* kEvents = R"({ "states": [
  { "name": "swing", "clip": { "length": 1, "loop": true, "events": [
      { "time": 0.5, "functionName": "OnAniAttackTriEvent", "string": "HitType=Circle;Distance=3", "int": 1, "float": 0.25 },
      { "time": 0, "functionName": "OnAniA" },
      { "time": 0.75, "functionName": "OnAniB", "int": -2 } ] } },
  { "name": "burst", "clip": { "length": 0.2, "loop": true, "events": [
      { "time": 0.25, "functionName": "OnAniA" }, { "time": 0.75, "functionName": "OnAniB" } ] } },
  { "name": "once", "clip": { "length": 1, "events": [ { "time": 1, "functionName": "OnAniC" } ] } } ] })";

TEST_F(AnimatorTest, EventsFireOncePerCrossingWithTheirArguments) {
  Make(kEvents);
  const std::string A = "OnAniA(,0,0)", B = "OnAniB(,-2,0)",
                    Tri = "OnAniAttackTriEvent(HitType=Circle;Distance=3,1,0.25)";
  app->Step();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{A})) << "an event at 0 fires on entry";
  // Ten frames in all reach exactly 0.5, and an event fires on the frame that arrives at its time,
  // not on the one after.
  app->StepFrames(9);  // 0.5
  EXPECT_EQ(recorder->log, (std::vector<std::string>{A, Tri}));
  // Twenty frames in all make 1.0. That passes B at 0.75 and arrives at the start of the second
  // pass, where the event at 0 fires again.
  app->StepFrames(10);  // 1.0: the loop starts its second pass
  EXPECT_EQ(recorder->log, (std::vector<std::string>{A, Tri, B, A}));
  app->StepFrames(20);  // the whole second pass
  EXPECT_EQ(recorder->log, (std::vector<std::string>{A, Tri, B, A, Tri, B, A}));
}

TEST_F(AnimatorTest, ALongFrameFiresEveryEventItPassesInOrder) {
  // The frame length is set when the app is made, so a slower frame takes a second app. The object
  // is created after it and put together by hand, and only this app is stepped.
  testing_support::TestApp slow({}, 1, 0.25);
  auto* go = GameObject::Create("Slow");
  auto* rec = go->AddComponent<Recorder>();
  auto* a = go->AddComponent<Animator>();
  a->SetController(AnimatorController::FromJson(Json::parse(kEvents), "test.json"));
  a->Play("burst");
  // The frame covers 0.25 / 0.2 = 1.25 passes. The end of the span is included, so the A at 1.25
  // fires, while the B at 1.75 is still ahead.
  slow->Step();  // 0.25 s of a 0.2 s loop: 0.25, 0.75, then 1.25 of the next pass
  EXPECT_EQ(rec->log, (std::vector<std::string>{"OnAniA(,0,0)", "OnAniB(,0,0)", "OnAniA(,0,0)"}));
}

TEST_F(AnimatorTest, AnEventAtTheEndOfAClipThatDoesNotLoopFiresOnce) {
  Animator* a = Make(kEvents);
  // Called before the first frame, so the default state "swing" is never entered; otherwise its
  // event at time 0 would be in the log too.
  a->Play("once");
  // The event's time is reached on frame 20. The other twenty take the time to 2.0, where a
  // looping clip would have fired it a second time.
  app->StepFrames(40);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"OnAniC(,0,0)"}));
  EXPECT_NEAR(Time(a), 2.0f, 1e-4) << "the time goes on past the end";
}

TEST_F(AnimatorTest, EventsReachOnlyNamedHandlersAndAMissingOneWarnsOnce) {
  LogCapture log;
  auto* go = GameObject::Create("Soldier");
  struct OtherHandler : Component {
    int calls = 0;
    void Awake() override {
      RegisterHandler("OnAniC", [this](const EventArgs&) { ++calls; });
    }
  };
  auto* other = go->AddComponent<OtherHandler>();
  // Passing the object puts the Recorder and the animator beside OtherHandler, so two components
  // on it handle OnAniC.
  Make(R"({ "states": [ { "name": "s", "clip": { "length": 0.1, "loop": true, "events": [
      { "time": 0.5, "functionName": "OnAniC" }, { "time": 0.6, "functionName": "OnAniNobody" } ] } } ] })",
       go);
  // A frame is half of the 0.1 s clip, so four frames end at 2.0 and pass 0.5, 0.6, 1.5 and 1.6.
  // The event without a handler comes up twice but may warn only once.
  app->StepFrames(4);  // two passes
  EXPECT_EQ(other->calls, 2);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"OnAniC(,0,0)", "OnAniC(,0,0)"}))
      << "every component with the handler";
  EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "OnAniNobody"));
}

TEST_F(AnimatorTest, AHandlerThatDisablesTheAnimatorStopsTheRestOfItsUpdate) {
  auto* go = GameObject::Create("Item");
  // Switches the animator off from inside one of its own events, while its update is still
  // running.
  struct Stopper : Component {
    void Awake() override {
      RegisterHandler("OnAniA", [this](const EventArgs&) { GetComponent<Animator>()->SetEnabled(false); });
    }
  };
  go->AddComponent<Stopper>();
  Animator* a = Make(kEvents, go);
  a->Play("burst");
  app->StepFrames(3);
  // The first frame arrives at 0.25 and fires A. The B at 0.75 would be due on the third, but by
  // then the animator is off.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"OnAniA(,0,0)"}));
  // A disabled animator is no longer counted by the service.
  EXPECT_EQ(app->GetService<AnimationService>()->animatorCount(), 0u);
}

TEST_F(AnimatorTest, AnObjectSwitchedOffAndOnStartsItsAnimationOver) {
  Animator* a = Make(kEvents);
  app->StepFrames(10);  // half way through the swing: its start and its strike have fired
  a->gameObject()->SetActive(false);
  app->StepFrames(3);
  // The two lines are the event at 0 and the strike at 0.5. Three more frames while the object is
  // inactive add nothing.
  EXPECT_EQ(recorder->log.size(), 2u) << "an inactive object's animator stands still";
  a->gameObject()->SetActive(true);
  app->Step();
  EXPECT_EQ(State(a), "swing");
  EXPECT_NEAR(Time(a), 0.05f, 1e-5) << "back at the start of the default state";
  EXPECT_EQ(recorder->log.back(), "OnAniA(,0,0)") << "the event at 0 fires again";

  Animator* b = Make(kParameters, GameObject::Create("Walker"));
  b->SetBool("Moving", true);
  app->Step();
  EXPECT_EQ(State(b), "walk");
  // Off and on again with no frame in between: the reset happens on the switch itself, as the read
  // right after it shows, and does not wait for a Step.
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_FALSE(b->GetBool("Moving")) << "parameters go back to their defaults";
  app->Step();
  EXPECT_EQ(State(b), "idle");
}

TEST_F(AnimatorTest, StateBehavioursSeeEveryEntryOnTheirOwnAnimator) {
  const char* json = R"({ "parameters": [ { "name": "Hurt", "type": "trigger" } ], "states": [
    { "name": "idle", "clip": { "length": 1, "loop": true } },
    { "name": "hurt", "clip": { "length": 0.1 }, "behaviours": [ { "type": "EntryProbe", "label": "H" } ],
      "transitions": [ { "to": "idle", "exitTime": 1 } ] } ],
    "anyStateTransitions": [ { "to": "hurt", "conditions": [ { "parameter": "Hurt", "mode": "If" } ] } ] })";
  Animator* first = Make(json);
  // Saved because the next Make points "recorder" at the second object's log.
  Recorder* firstLog = recorder;
  Animator* second = Make(json, GameObject::Create("Other"));
  app->Step();
  first->SetTrigger("Hurt");  // by a transition
  // The first frame enters "hurt". Its 0.1 s clip then moves by half a frame's step each time, so
  // the third frame arrives at 1.0 and takes the exit to idle.
  app->StepFrames(3);         // and back to idle by exit time
  first->Play("hurt");        // by play
  app->Step();
  // Playing the state it is already in counts as a restart, so the log gets an exit and a new
  // entry.
  first->Play("hurt");  // and again while in it
  app->Step();
  EXPECT_EQ(firstLog->log,
            (std::vector<std::string>{"enter H hurt", "exit H hurt", "enter H hurt", "exit H hurt", "enter H hurt"}));
  EXPECT_EQ(first->GetBehaviour<EntryProbe>()->enters, 3);
  EXPECT_EQ(second->GetBehaviour<EntryProbe>()->enters, 0) << "each animator has its own behaviour instances";
  EXPECT_TRUE(recorder->log.empty());
}

TEST_F(AnimatorTest, CurvesMoveNamedChildren) {
  auto* go = GameObject::Create("Tank");
  auto* body = GameObject::Create("Body");
  body->transform()->SetParent(go->transform());
  auto* arm = GameObject::Create("Arm");
  arm->transform()->SetParent(body->transform());
  // Curve paths start at the animator's own object: "Body/Arm" is a grandchild, and the empty path
  // is the object itself.
  Animator* a = Make(R"({ "states": [
    { "name": "spin", "clip": { "length": 1, "loop": true, "curves": [
        { "path": "Body/Arm", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 2, 0] } ] },
        { "path": "Body", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 360, 0] } ] },
        { "path": "", "property": "scale", "keys": [ { "time": 0.5, "value": [1, 1, 1] }, { "time": 1, "value": [3, 1, 1] } ] } ] } },
    { "name": "rest", "clip": { "length": 1, "curves": [
        { "path": "Body/Arm", "property": "position", "keys": [ { "time": 0, "value": [4, 0, 0] } ] } ] } } ] })",
                     go);
  // A quarter of the pass puts the arm at 0.25 * 2 = 0.5 and the body at 0.25 * 360 = 90 degrees.
  app->StepFrames(5);  // 0.25
  EXPECT_NEAR(arm->transform()->localPosition().y, 0.5f, 1e-4);
  EXPECT_NEAR(body->transform()->localEulerAngles().y, 90.0f, 1e-2);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-5) << "before its first key a curve holds that key";
  app->StepFrames(10);  // 0.75
  EXPECT_NEAR(arm->transform()->localPosition().y, 1.5f, 1e-4);
  // The scale curve starts at 0.5, so 0.75 is half way between its two keys, and half way from 1
  // to 3 is 2.
  EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4);
  // Body and Tank stay at the origin, Body turns about the y axis and Tank scales only x, so none
  // of them changes the arm's height.
  EXPECT_NEAR(arm->transform()->position().y, 1.5f, 1e-4) << "the child moves in the world with it";

  app->StepFrames(9);          // 1.2 on the second pass: the arm is at 0.4
  a->CrossFade("rest", 0.5f);  // over half a second, ten frames: what both animate is blended
  app->StepFrames(5);          // half way, the spin at 1.45 puts the arm at 0.9
  EXPECT_TRUE(a->IsInTransition(0));
  // At half weight, the spin's (0, 0.9, 0) and the rest pose's (4, 0, 0) blend to (2, 0.45, 0).
  Vector3 p = arm->transform()->localPosition();
  EXPECT_NEAR(p.x, 2.0f, 1e-3);
  EXPECT_NEAR(p.y, 0.45f, 1e-3);
  app->StepFrames(5);
  EXPECT_FALSE(a->IsInTransition(0));
  // Compared exactly: once the fade is over, nothing of the spin may be left in the position.
  EXPECT_EQ(arm->transform()->localPosition(), Vector3(4, 0, 0));
}

// A clip that has come to rest writes the same angles on every frame; a turn made by the game
// in between is still put back, as it is for a clip in motion.
TEST_F(AnimatorTest, ACurveAtRestStillOverridesATurnMadeByTheGame) {
  auto* go = GameObject::Create("Turret");
  auto* barrel = GameObject::Create("Barrel");
  barrel->transform()->SetParent(go->transform());
  Make(R"({ "states": [ { "name": "aim", "clip": { "length": 0.1, "curves": [
      { "path": "Barrel", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 45, 0] } ] } ] } } ] })",
       go);
  // The 0.1 s clip ends on the second frame; on the others the last key is held.
  app->StepFrames(10);
  EXPECT_NEAR(barrel->transform()->localEulerAngles().y, 45.0f, 1e-3);
  barrel->transform()->SetLocalEulerAngles({0, 10, 0});
  app->Step();
  EXPECT_NEAR(barrel->transform()->localEulerAngles().y, 45.0f, 1e-3);
  // A tilt of a thousandth of a degree, which a check for "nearly the same rotation" would let
  // pass.
  barrel->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0) * Quaternion::Euler(1e-3f, 0, 0));
  app->Step();
  // Only about 8e-6 separates the tilted x from the right one, so this compares exactly; a
  // tolerance like those above would hide the difference.
  EXPECT_EQ(barrel->transform()->localRotation().x, Quaternion::Euler(0, 45, 0).x) << "even a turn too small to see";
}

TEST_F(AnimatorTest, ACurveOnAMissingChildWarnsOnceAndTheRestStillMoves) {
  LogCapture log;
  auto* go = GameObject::Create("Crate");
  // The second curve has no path and so moves the object itself. It must still run although the
  // first finds no child named "Lid".
  Make(R"({ "states": [ { "name": "bob", "clip": { "length": 1, "loop": true, "curves": [
      { "path": "Lid", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] },
      { "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [1, 0, 0] } ] } ] } } ] })",
       go);
  // Ten frames look for the missing child again and again, yet just one warning is allowed in
  // total.
  app->StepFrames(10);
  EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Lid\""));
}

TEST_F(AnimatorTest, TemplatesNameTheControllerByResourcePath) {
  // Both assets are added before the template is required, because it names the controller by path
  // and needs to find it.
  app.AddAsset("Anim/Soldier.json", kParameters);
  app.AddAsset("Prefabs/Soldier.json", R"({ "name": "Soldier", "components": [
    { "type": "Animator", "controller": "Anim/Soldier", "speed": 2 } ] })");
  GameObject* go = Object::Instantiate(*app->assets().Require<Template>("Prefabs/Soldier"));
  auto* a = go->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controller().path(), "Anim/Soldier");
  EXPECT_EQ(a->speed, 2.0f);
  a->Play("attack");
  app->Step();
  // One frame is 0.05 / 0.25 = 0.2 of the clip, doubled by the speed from the template.
  EXPECT_NEAR(Time(a), 0.4f, 1e-5) << "a 0.25 s clip at double speed";
  // Copied from the live object while it is in the middle of "attack", so the copy could have
  // taken that state along.
  GameObject* copy = Object::Instantiate(go);
  app->Step();
  EXPECT_EQ(State(copy->GetComponent<Animator>()), "idle") << "a copy starts over in its default state";
}

}  // namespace
