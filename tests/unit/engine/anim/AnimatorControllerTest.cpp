// Controller files: what a good one gives, and how a bad one is reported.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AssetStore.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// A state behaviour with one number and one text field, so that controller files in these tests
// have a type to name and fields to fill or get wrong.
struct RoleStateProbe : StateMachineBehaviour {
  int RoleState = 0;
  std::string note;
};
// Registers the type under its own name and its fields under the keys the JSON uses. The names
// listed here come back in the error for an unknown field, which a case below expects as
// "RoleState, note", so renaming or reordering them changes that message.
ARENA_STATE_BEHAVIOUR(RoleStateProbe) {
  type.Field("RoleState", &RoleStateProbe::RoleState);
  type.Field("note", &RoleStateProbe::note);
}

TEST(AnimatorController, LoadsByResourcePathWithEverythingItDeclares) {
  // The asset is stored as "Anim/Fighter.json" but asked for as "Anim/Fighter": resource paths
  // leave the extension out.
  testing_support::TestApp app(std::map<std::string, std::string>{{"Anim/Fighter.json", R"({
    "parameters": [ { "name": "Moving", "type": "bool", "default": true }, { "name": "ComboCount", "type": "int", "default": 2 },
                    { "name": "Hurt", "type": "trigger" } ],
    "defaultState": "walk",
    "states": [
      { "name": "idle", "tag": "Idle", "speed": 1.5,
        "clip": { "length": 0.8, "loop": true,
                  "events": [ { "time": 0.9, "functionName": "Late" }, { "time": 0.1, "functionName": "Early", "string": "s", "int": 3, "float": 0.5 } ],
                  "curves": [ { "path": "Arm", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 90, 0] } ] } ] },
        "behaviours": [ { "type": "RoleStateProbe", "RoleState": 3 } ],
        "transitions": [ { "to": "walk", "exitTime": 0.5, "duration": 0.25, "offset": 0.1,
                           "conditions": [ { "parameter": "ComboCount", "mode": "Greater", "threshold": 1 } ] } ] },
      { "name": "walk" } ],
    "anyStateTransitions": [ { "to": "idle", "canTransitionToSelf": false, "conditions": [ { "parameter": "Hurt", "mode": "If" } ] } ] })"}});
  auto c = app->assets().Require<AnimatorController>("Anim/Fighter");
  ASSERT_EQ(c->states().size(), 2u);
  // The default is the second state in the file, so a loader that simply took the first one would
  // fail here.
  EXPECT_EQ(c->defaultState(), c->FindState("walk"));
  // Defaults of every kind are held as floats: the bool true becomes 1 and the int 2 becomes 2.
  EXPECT_EQ(c->parameters()[0].defaultValue, 1.0f);
  EXPECT_EQ(c->parameters()[1].defaultValue, 2.0f);
  const AnimatorState& idle = c->states()[0];
  EXPECT_EQ(idle.tag, "Idle");
  EXPECT_EQ(idle.speed, 1.5f);
  // The length stays as written in the file; the state's speed of 1.5 is kept beside it and not
  // worked into it.
  EXPECT_EQ(idle.clip.length, 0.8f);
  ASSERT_EQ(idle.clip.events.size(), 2u);
  EXPECT_EQ(idle.clip.events[0].functionName, "Early") << "events are kept in time order";
  EXPECT_EQ(idle.clip.events[0].args.stringParameter, "s");
  EXPECT_EQ(idle.clip.events[0].args.intParameter, 3);
  EXPECT_EQ(idle.clip.events[0].args.floatParameter, 0.5f);
  // The keys go from 0 degrees at time 0 to 90 at 0.5, so 0.25 is half way and gives 45. Past the
  // last key, at 0.75, the curve holds 90.
  EXPECT_NEAR(idle.clip.curves[0].Evaluate(0.25f).y, 45.0f, 1e-4);
  EXPECT_EQ(idle.clip.curves[0].Evaluate(0.75f).y, 90.0f);
  // The controller keeps a behaviour as a type with its field values, not as a live object.
  // Instantiate builds one from them, and the cast is valid because the file names RoleStateProbe
  // as the type.
  auto probe = BehaviourRegistry::Instantiate(*idle.behaviours[0].type, idle.behaviours[0].fields);
  EXPECT_EQ(static_cast<RoleStateProbe&>(*probe).RoleState, 3);
  const AnimatorTransition& t = idle.transitions[0];
  // The file has no key for this flag; giving an "exitTime" is what turns it on.
  EXPECT_TRUE(t.hasExitTime);
  EXPECT_EQ(t.exitTime, 0.5f);
  EXPECT_EQ(t.duration, 0.25f);
  EXPECT_EQ(t.offset, 0.1f);
  EXPECT_EQ(t.conditions[0].mode, ConditionMode::Greater);
  EXPECT_FALSE(c->anyStateTransitions()[0].canTransitionToSelf);
}

TEST(AnimatorController, BadFilesNameTheFileThePlaceAndTheFault) {
  // A controller text that must be refused, with the pieces its error must contain: usually where
  // in the file the trouble is, then what it is.
  struct Case {
    const char* json;
    std::vector<std::string> fragments;
  };
  // Misspelt keys such as "lenght" and "Rolestate" are deliberate: an unknown key must be an
  // error, not silently ignored, and the comparison is case-sensitive. Event times are fractions
  // of the clip, which is why 1.5 is refused whatever the length.
  const Case cases[] = {
      {R"({ "states": [] })", {"\"states\" must be a non-empty list"}},
      {R"({ "states": [ { "name": "a" }, { "name": "a" } ] })", {"states[1]", "a second state named \"a\""}},
      {R"({ "states": [ { "name": "a", "transitions": [ { "to": "b", "exitTime": 1 } ] } ] })",
       {"state \"a\": transition 0 (to \"b\")", "no state named \"b\""}},
      {R"({ "states": [ { "name": "a", "transitions": [ { "to": "a" } ] } ] })", {"needs conditions or an exit time"}},
      {R"({ "states": [ { "name": "a", "transitions": [ { "to": "a", "conditions": [ { "parameter": "Moving", "mode": "If" } ] } ] } ] })",
       {"conditions[0]", "no parameter named \"Moving\""}},
      {R"({ "parameters": [ { "name": "N", "type": "int" } ],
           "states": [ { "name": "a", "transitions": [ { "to": "a", "conditions": [ { "parameter": "N", "mode": "If" } ] } ] } ] })",
       {"mode \"If\" does not fit the number parameter \"N\""}},
      {R"({ "parameters": [ { "name": "N", "type": "float" } ],
           "states": [ { "name": "a", "transitions": [ { "to": "a", "conditions": [ { "parameter": "N", "mode": "Greater" } ] } ] } ] })",
       {"\"threshold\" is missing"}},
      {R"({ "parameters": [ { "name": "N", "type": "long" } ], "states": [ { "name": "a" } ] })",
       {"parameter \"N\"", "type \"long\""}},
      {R"({ "states": [ { "name": "a", "clip": { "length": 0 } } ] })",
       {"state \"a\": clip", "\"length\" 0 must be above 0"}},
      {R"({ "states": [ { "name": "a", "clip": { "events": [ { "time": 1.5, "functionName": "OnAniX" } ] } } ] })",
       {"state \"a\": clip: events[0]", "\"time\" 1.5 is outside 0..1"}},
      {R"({ "states": [ { "name": "a", "clip": { "events": [ { "time": 0.5, "functionName": "OnAniX", "int": 1.5 } ] } } ] })",
       {"events[0]", "\"int\" must be a whole number"}},
      {R"({ "states": [ { "name": "a", "clip": { "curves": [ { "path": "Arm", "property": "colour", "keys": [] } ] } } ] })",
       {"curves[0]", "property \"colour\""}},
      {R"({ "states": [ { "name": "a", "clip": { "curves": [ { "property": "scale", "keys": [
            { "time": 0.5, "value": [1, 1, 1] }, { "time": 0.2, "value": [1, 1, 1] } ] } ] } } ] })",
       {"curves[0]: keys[1]", "in time order"}},
      {R"({ "states": [ { "name": "a", "behaviours": [ { "type": "NoSuchHook" } ] } ] })",
       {"state \"a\": behaviours[0]", "no state behaviour type \"NoSuchHook\"", "RoleStateProbe"}},
      {R"({ "states": [ { "name": "a", "behaviours": [ { "type": "RoleStateProbe", "RoleState": "Attack" } ] } ] })",
       {"behaviours[0]", "\"RoleState\"", "expected a whole number, got string"}},
      {R"({ "states": [ { "name": "a", "behaviours": [ { "type": "RoleStateProbe", "Rolestate": 1 } ] } ] })",
       {"\"Rolestate\" is not a field of RoleStateProbe", "RoleState, note"}},
      {R"({ "states": [ { "name": "a", "lenght": 2 } ] })", {"states[0]", "unknown key \"lenght\""}},
      {R"({ "states": [ { "name": "a" } ], "defaultState": "b" })", {"\"defaultState\"", "no state named \"b\""}},
      {R"({ "states": [ { "name": "a" } ], )", {"not valid JSON"}},
  };
  for (const Case& c : cases) {
    // A new app for each case, because all of them use the same path and an asset from the case
    // before must not answer for this one.
    testing_support::TestApp app(std::map<std::string, std::string>{{"Anim/Bad.json", c.json}});
    try {
      app->assets().Require<AnimatorController>("Anim/Bad");
      // Reached only when a bad file loads without complaint. It records the failure and lets the
      // loop go on, so one run reports every such case; an exception other than AssetError would
      // end the test instead.
      ADD_FAILURE() << "loaded: " << c.json;
    } catch (const AssetError& e) {
      std::string msg = e.what();
      // The file name is checked here for every case, so the fragment lists needn't repeat it.
      EXPECT_NE(msg.find("Bad.json"), std::string::npos) << msg;
      for (const auto& f : c.fragments)
        EXPECT_NE(msg.find(f), std::string::npos) << "missing \"" << f << "\" in: " << msg;
    }
  }
}

}  // namespace
