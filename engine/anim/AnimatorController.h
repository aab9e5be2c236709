#pragma once
// An animation controller: the parameters, states, clips and transitions that Animators play.
// Loaded from JSON by resource path ("Anim/Fighter" -> Anim/Fighter.json):
//
//   { "parameters": [ { "name": "Moving", "type": "bool" },            // bool, int, float, trigger
//                     { "name": "ComboCount", "type": "int", "default": 0 } ],
//     "defaultState": "idle",                                          // else the first state
//     "states": [
//       { "name": "idle", "tag": "Idle", "speed": 1,
//         "clip": { "length": 1.0, "loop": true,                        // seconds at speed 1
//                   "events": [ { "time": 0.5, "functionName": "OnAniStepEvent",
//                                 "string": "left", "int": 1, "float": 0.5 } ],
//                   "curves": [ { "path": "Body/Arm", "property": "rotation",  // position, rotation (Euler), scale
//                                 "keys": [ { "time": 0, "value": [0, 0, 0] },
//                                           { "time": 1, "value": [0, 360, 0] } ] } ] },
//         "behaviours": [ { "type": "Animator_AniEnter", "RoleState": 0 } ],
//         "transitions": [ { "to": "walk", "conditions": [ { "parameter": "Moving", "mode": "If" } ],
//                            "exitTime": 0.75, "duration": 0.25, "fixedDuration": false, "offset": 0 } ] } ],
//     "anyStateTransitions": [ { "to": "Dead", "conditions": [ { "parameter": "Dead", "mode": "If" } ],
//                                "canTransitionToSelf": false } ] }
//
// Times of events and curve keys are normalised to the clip (0 = start, 1 = end). A transition's
// "duration" is normalised to the source state's length (a fraction of one pass of it) unless
// "fixedDuration" is true, when it is in seconds. "offset" is the normalised time the destination
// starts at. A transition with "exitTime" may only fire once the source state has played that far.
// A state without "clip" has an empty one-second clip. Condition modes: "If" / "IfNot" for bools
// and triggers; "Greater", "Less", "Equals", "NotEqual" with a "threshold" for ints and floats.
//
// A bad file is an AssetError naming the file, the state or transition and what is wrong.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/EventArgs.h"
#include "engine/json/Json.h"
#include "engine/math/Vector3.h"

namespace engine {

class AssetStore;
class StateMachineBehaviour;
template <typename Root>
class TypeInfo;
using BehaviourType = TypeInfo<StateMachineBehaviour>;

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  // The starting value: 0/1 for bools and triggers.
  float defaultValue = 0.0f;
};

struct AnimationEvent {
  float time = 0.0f;  // normalised
  std::string functionName;
  EventArgs args;
};

enum class CurveProperty { Position, Rotation, Scale };

struct CurveKey {
  float time = 0.0f;  // normalised
  Vector3 value;
};

// A local position, Euler rotation or scale of one object below the animator's, by path ("" is
// the animator's own object). Keys are linear and in time order.
struct TransformCurve {
  std::string path;
  CurveProperty property = CurveProperty::Position;
  std::vector<CurveKey> keys;
  Vector3 Evaluate(float normalizedTime) const {
    std::size_t segment = 0;
    return Evaluate(normalizedTime, segment);
  }
  // The same, trying first the span of keys that starts at `segment` (where the last frame
  // found its time) and leaving there the span this time lies in.
  Vector3 Evaluate(float normalizedTime, std::size_t& segment) const;
  // Every key holds the same value (or there are none): the curve gives it at any time.
  bool HoldsOneValue() const;
};

struct AnimationClip {
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order
  std::vector<TransformCurve> curves;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int destination = -1;  // state index
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;
  float duration = 0.0f;
  bool fixedDuration = false;
  float offset = 0.0f;
  // Any-state transitions only: may restart the state that is already playing.
  bool canTransitionToSelf = true;
};

// A behaviour attached to a state: its registered type and the configured fields, applied to each
// Animator's own instance.
struct BehaviourConfig {
  const BehaviourType* type = nullptr;
  Json fields;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  float speed = 1.0f;
  AnimationClip clip;
  std::vector<AnimatorTransition> transitions;
  std::vector<BehaviourConfig> behaviours;
};

class AnimatorController : public Asset {
 public:
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }
  // -1 when there is none.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // Parses a document; `file` names it in error messages.
  static std::shared_ptr<AnimatorController> FromJson(const Json& doc, const std::string& file);

  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<AnimatorController> LoadAsset(AssetStore& store, const std::string& file);

 private:
  friend class ControllerParser;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = 0;
  std::map<std::string, int, std::less<>> stateIndex_;
};

}  // namespace engine
