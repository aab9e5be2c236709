#pragma once
// Plays an animation controller on its object: parameters, the current state of layer 0,
// transitions, clip events and transform curves.
//
// The animation service advances every active, enabled Animator once a frame, after routines
// and before LateUpdate, by the frame time times `speed`. One update, in order:
//   1. a Play or CrossFade asked for since the last update takes effect (the first update
//      enters the default state when nothing was asked for);
//   2. the playing states advance, firing the clip events they pass;
//   3. when no transition is running, the first transition whose conditions hold fires:
//      any-state transitions first, then the current state's, in file order; the triggers it
//      tests are used up;
//   4. a finished cross-fade hands over to its destination;
//   5. state behaviours get OnStateUpdate and the curves are applied.
// Entering a state runs its behaviours' OnStateEnter and fires its events at the entry time;
// a cross-fade enters the destination when it starts and leaves the source when it ends.
// While a cross-fade runs, only Play and CrossFade interrupt it.
//
// An animator that is disabled (or whose object goes inactive) starts over when it comes back:
// parameters at their defaults, the default state entered again.
//
// Exit times: on a clip that does not loop a transition may fire once the state's normalised
// time has reached its exit time; on a looping clip, on each pass through that time.
//
// Clip events call GameObject::SendMessage(functionName, args) on this object: once each time
// playback passes the event's time, on every pass of a looping clip, in time order when a long
// frame passes several.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

namespace engine {

class AnimationService;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Playback speed of the whole controller (each state has its own on top). Negative values
  // play nothing: clips do not run backwards.
  float speed = 1.0f;

  const AssetRef<AnimatorController>& controller() const { return controller_; }
  // Starts over with the new controller: parameters at their defaults, the default state
  // entered on the next update.
  void SetController(AssetRef<AnimatorController> controller);
  void SetController(std::shared_ptr<AnimatorController> controller);

  // Plays a state from the given normalised time, on the next update; a state that plays
  // already starts again.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Cross-fades from the current state to `stateName` over `normalizedDuration` of the current
  // state's length, the destination starting at `normalizedTimeOffset`; on the next update.
  void CrossFade(std::string_view stateName, float normalizedDuration, float normalizedTimeOffset = 0.0f);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires, or until ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Layer 0 is the only layer. During a cross-fade the current state is the source.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  // The destination of the running cross-fade; invalid when there is none.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  bool HasState(std::string_view stateName) const;

  // This animator's instance of a state behaviour type: the first one, over all states.
  template <typename T>
  T* GetBehaviour() const {
    for (const auto& list : behaviours_)
      for (const auto& b : list)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // One animation update of `deltaTime` seconds (before `speed`); the service calls it.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationService;

  struct Playback {
    int state = -1;
    double time = 0.0;      // normalised, counting passes
    double previous = 0.0;  // at the start of this update's advance
  };
  struct Request {
    int state = -1;
    float normalizedTime = 0.0f;
    bool crossFade = false;
    float duration = 0.0f;
  };
  union ParameterValue {
    bool b;
    int i;
    float f;
  };
  struct CurveBinding {
    ObjectRef<Transform> target;
    bool warned = false;
    std::size_t segment = 0;  // the span of keys the last frame's time lay in
    // The value last worked out and the clip time it was for: a clip that has run to its end
    // asks for the same time on every frame.
    float evaluatedAt = std::numeric_limits<float>::quiet_NaN();
    Vector3 value;
    // A curve whose keys all hold one value (a limb that stays put in this state) is worked
    // out once.
    bool fixed = false;
  };
  static Vector3 ValueAt(const TransformCurve& curve, CurveBinding& b, float clipTime);
  // Writes a curve's value to its target. (Here, to be worked in where it is called: every limb
  // of every fighter passes on every frame.)
  static void Write(Transform& target, CurveProperty property, Vector3 value) {
    switch (property) {
      case CurveProperty::Position:
        target.SetLocalPosition(value);
        break;
      case CurveProperty::Rotation:
        // Unchanged angles cost a compare, and new ones no trigonometry until the turn is read.
        target.SetLocalEulerAngles(value);
        break;
      case CurveProperty::Scale:
        target.SetLocalScale(value);
        break;
    }
  }

  // Messages name the object as it is called now.
  const std::string& ObjectName() const;
  const AnimatorState& StateAt(int index) const { return controller_->states()[static_cast<size_t>(index)]; }
  AnimatorStateInfo InfoOf(const Playback& p) const;
  double StateSeconds(int state) const;
  std::string ControllerNote() const;
  int StateFor(std::string_view stateName, const char* action) const;
  int ParameterFor(std::string_view name, AnimatorParameterType type, const char* action) const;
  void WarnOnce(const std::string& key, const std::string& message) const;
  bool Live(std::uint64_t epoch) const;
  // Parameters at their defaults, nothing playing: the default state is entered on the next update.
  void Restart();

  void ApplyRequest(std::uint64_t epoch);
  bool Enter(Playback& p, int state, float normalizedTime, std::uint64_t epoch);
  bool Exit(const Playback& p, std::uint64_t epoch);
  bool AdvancePlayback(Playback& p, double seconds, std::uint64_t epoch);
  bool FireEvents(const Playback& p, double from, double to, bool inclusive, std::uint64_t epoch);
  const AnimatorTransition* FindTransition() const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool StartTransition(const AnimatorTransition& t, std::uint64_t epoch);
  bool BeginCrossFade(int state, float offset, double seconds, std::uint64_t epoch);
  bool FinishTransition(std::uint64_t epoch);
  bool UpdateBehaviours(const Playback& p, std::uint64_t epoch);
  void ApplyCurves();
  Transform* CurveTarget(int state, size_t curve);

  AssetRef<AnimatorController> controller_;
  std::uint64_t epoch_ = 0;  // bumped when playback starts over under a running update
  std::vector<ParameterValue> parameters_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  std::vector<std::vector<CurveBinding>> bindings_;
  Playback current_;
  Playback next_;
  bool inTransition_ = false;
  double transitionElapsed_ = 0.0;
  double transitionSeconds_ = 0.0;
  std::optional<Request> request_;
  mutable std::vector<std::string> warned_;
  struct CurveValue {
    Transform* target;
    CurveProperty property;
    Vector3 value;
  };
  std::vector<CurveValue> curveScratch_;

  AnimationService* service_ = nullptr;
  size_t serviceSlot_ = 0;
};

}  // namespace engine
