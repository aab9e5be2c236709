#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationService.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

ARENA_COMPONENT(Animator) {
  type.Property<AssetRef<AnimatorController>>(
      "controller", [](const Animator& a) { return a.controller(); },
      [](Animator& a, AssetRef<AnimatorController> c) { a.SetController(std::move(c)); });
  type.Field("speed", &Animator::speed);
}

namespace {
// Normalised times within this of a mark count as having reached it, so that frames adding
// up to a mark in single precision do not miss it by a rounding error.
constexpr double kSlack = 1e-5;

bool Reached(double mark, double time) { return time >= mark - kSlack; }

// "OnStateEnter of Animator_AniEnter in state \"Attack1\"", for the report of a behaviour that threw.
std::string BehaviourHook(const char* hook, const StateMachineBehaviour& b, const AnimatorState& state) {
  const BehaviourType* type = BehaviourRegistry::Instance().Of(b);
  return Str(hook, " of ", type ? type->name() : std::string("a state behaviour"), " in state \"", state.name, "\"");
}
}  // namespace

const std::string& Animator::ObjectName() const { return gameObject() ? gameObject()->name() : name(); }

Animator::Animator() = default;

Animator::~Animator() {
  if (service_) service_->Remove(this);
}

void Animator::OnEnable() { Application::Current().GetOrAddService<AnimationService>().Add(this); }

void Animator::OnDisable() {
  if (service_) service_->Remove(this);
  // Like a freshly made one, an animator that comes back starts over: effects are restarted by
  // switching their objects off and on.
  Restart();
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  std::string path = controller ? controller->path() : std::string();
  SetController(AssetRef<AnimatorController>(std::move(path), std::move(controller)));
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
  controller_ = std::move(controller);
  behaviours_.clear();
  bindings_.clear();
  if (controller_) {
    for (const auto& s : controller_->states()) {
      auto& list = behaviours_.emplace_back();
      // The fields were checked when the controller was loaded.
      for (const auto& cfg : s.behaviours) list.push_back(BehaviourRegistry::Instantiate(*cfg.type, cfg.fields));
      bindings_.emplace_back(s.clip.curves.size());
    }
  }
  Restart();
}

void Animator::Restart() {
  ++epoch_;
  current_ = {};
  next_ = {};
  inTransition_ = false;
  request_.reset();
  parameters_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    ParameterValue v{};
    switch (p.type) {
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger:
        v.b = p.defaultValue != 0.0f;
        break;
      case AnimatorParameterType::Int:
        v.i = static_cast<int>(p.defaultValue);
        break;
      case AnimatorParameterType::Float:
        v.f = p.defaultValue;
        break;
    }
    parameters_.push_back(v);
  }
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message);
}

bool Animator::HasState(std::string_view stateName) const {
  return controller_ && controller_->FindState(stateName) >= 0;
}

std::string Animator::ControllerNote() const {
  return controller_ ? " in " + controller_->path() : std::string(" (no controller)");
}

int Animator::StateFor(std::string_view stateName, const char* action) const {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0)
    Log::Warning(Str("Animator on ", ObjectName(), ": no state \"", stateName, "\" to ", action, ControllerNote()));
  return s;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (int s = StateFor(stateName, "play"); s >= 0) request_ = Request{s, normalizedTime, false, 0.0f};
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, float normalizedTimeOffset) {
  if (int s = StateFor(stateName, "cross-fade to"); s >= 0)
    request_ = Request{s, normalizedTimeOffset, true, std::max(0.0f, normalizedDuration)};
}

int Animator::ParameterFor(std::string_view name, AnimatorParameterType type, const char* action) const {
  int p = controller_ ? controller_->FindParameter(name) : -1;
  if (p >= 0 && controller_->parameters()[static_cast<size_t>(p)].type == type) return p;
  std::string key = Str(action, ':', name);
  if (p < 0)
    WarnOnce(key, Str("Animator on ", ObjectName(), ": ", action, " of \"", name, "\": no such parameter",
                      ControllerNote()));
  else
    WarnOnce(key,
             Str("Animator on ", ObjectName(), ": ", action, " of \"", name, "\": the parameter is of another type"));
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = ParameterFor(name, AnimatorParameterType::Bool, "SetBool"); p >= 0)
    parameters_[static_cast<size_t>(p)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int p = ParameterFor(name, AnimatorParameterType::Bool, "GetBool");
  return p >= 0 && parameters_[static_cast<size_t>(p)].b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = ParameterFor(name, AnimatorParameterType::Int, "SetInteger"); p >= 0)
    parameters_[static_cast<size_t>(p)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int p = ParameterFor(name, AnimatorParameterType::Int, "GetInteger");
  return p >= 0 ? parameters_[static_cast<size_t>(p)].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = ParameterFor(name, AnimatorParameterType::Float, "SetFloat"); p >= 0)
    parameters_[static_cast<size_t>(p)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  int p = ParameterFor(name, AnimatorParameterType::Float, "GetFloat");
  return p >= 0 ? parameters_[static_cast<size_t>(p)].f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
  if (int p = ParameterFor(name, AnimatorParameterType::Trigger, "SetTrigger"); p >= 0)
    parameters_[static_cast<size_t>(p)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = ParameterFor(name, AnimatorParameterType::Trigger, "ResetTrigger"); p >= 0)
    parameters_[static_cast<size_t>(p)].b = false;
}

AnimatorStateInfo Animator::InfoOf(const Playback& p) const {
  if (p.state < 0) return {};
  return AnimatorStateInfo(&StateAt(p.state), static_cast<float>(p.time));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (layerIndex != 0) WarnOnce("layer", Str("Animator on ", ObjectName(), ": only layer 0 exists, not ", layerIndex));
  return InfoOf(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (layerIndex != 0) WarnOnce("layer", Str("Animator on ", ObjectName(), ": only layer 0 exists, not ", layerIndex));
  return inTransition_ ? InfoOf(next_) : AnimatorStateInfo();
}

bool Animator::IsInTransition(int layerIndex) const { return layerIndex == 0 && inTransition_; }

double Animator::StateSeconds(int state) const {
  const AnimatorState& s = StateAt(state);
  return s.speed > 0.0f ? s.clip.length / s.speed : s.clip.length;
}

// False once a callback has disabled or destroyed this animator or changed its controller:
// the rest of the update is then dropped.
bool Animator::Live(std::uint64_t epoch) const {
  return epoch_ == epoch && isActiveAndEnabled() && !IsDestroyPending() && !gameObject()->IsDestroyPending();
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  const std::uint64_t epoch = epoch_;
  if (current_.state < 0 && !request_) request_ = Request{controller_->defaultState(), 0.0f, false, 0.0f};
  if (request_) {
    ApplyRequest(epoch);
    if (!Live(epoch)) return;
  }
  const double seconds = std::max(0.0, static_cast<double>(deltaTime) * static_cast<double>(speed));
  if (!AdvancePlayback(current_, seconds, epoch)) return;
  if (inTransition_) {
    if (!AdvancePlayback(next_, seconds, epoch)) return;
    transitionElapsed_ += seconds;
  } else if (const AnimatorTransition* t = FindTransition()) {
    if (!StartTransition(*t, epoch)) return;
  }
  if (inTransition_ && transitionElapsed_ + 1e-9 >= transitionSeconds_ && !FinishTransition(epoch)) return;
  if (!UpdateBehaviours(current_, epoch)) return;
  if (inTransition_ && !UpdateBehaviours(next_, epoch)) return;
  ApplyCurves();
}

void Animator::ApplyRequest(std::uint64_t epoch) {
  Request r = *request_;
  request_.reset();
  if (!r.crossFade || current_.state < 0) {
    // A play cuts everything short, a running cross-fade included.
    if (current_.state >= 0 && !Exit(current_, epoch)) return;
    if (inTransition_) {
      inTransition_ = false;
      if (!Exit(next_, epoch)) return;
    }
    Enter(current_, r.state, r.normalizedTime, epoch);
    return;
  }
  // A cross-fade asked for during another one starts from that one's destination.
  if (inTransition_ && !FinishTransition(epoch)) return;
  BeginCrossFade(r.state, r.normalizedTime, r.duration * StateSeconds(current_.state), epoch);
}

bool Animator::Enter(Playback& p, int state, float normalizedTime, std::uint64_t epoch) {
  p.state = state;
  p.time = p.previous = std::max(0.0f, normalizedTime);
  AnimatorStateInfo info = InfoOf(p);
  for (auto& b : behaviours_[static_cast<size_t>(state)]) {
    try {
      b->OnStateEnter(*this, info);
    } catch (...) {
      ReportEscapedException(this, BehaviourHook("OnStateEnter", *b, StateAt(state)));
    }
    if (!Live(epoch)) return false;
  }
  return FireEvents(p, p.time, p.time, true, epoch);
}

bool Animator::Exit(const Playback& p, std::uint64_t epoch) {
  AnimatorStateInfo info = InfoOf(p);
  for (auto& b : behaviours_[static_cast<size_t>(p.state)]) {
    try {
      b->OnStateExit(*this, info);
    } catch (...) {
      ReportEscapedException(this, BehaviourHook("OnStateExit", *b, StateAt(p.state)));
    }
    if (!Live(epoch)) return false;
  }
  return true;
}

bool Animator::AdvancePlayback(Playback& p, double seconds, std::uint64_t epoch) {
  const AnimatorState& s = StateAt(p.state);
  p.previous = p.time;
  p.time += seconds * static_cast<double>(s.speed) / static_cast<double>(s.clip.length);
  return FireEvents(p, p.previous, p.time, false, epoch);
}

bool Animator::FireEvents(const Playback& p, double from, double to, bool inclusive, std::uint64_t epoch) {
  const AnimatorState& s = StateAt(p.state);
  const auto& events = s.clip.events;
  if (events.empty()) return true;
  // Each pass of a looping clip has its own copy of every event.
  long long firstPass = 0, lastPass = 0;
  if (s.clip.loop) {
    firstPass = std::max(0LL, static_cast<long long>(std::floor(from)));
    lastPass = static_cast<long long>(std::floor(to + kSlack));
  }
  for (long long pass = firstPass; pass <= lastPass; ++pass) {
    // In the first pass, skip what lies before `from` (events are in time order).
    auto begin = events.begin();
    if (pass == firstPass) {
      const double skipBelow = from - kSlack - static_cast<double>(pass);
      begin = std::lower_bound(events.begin(), events.end(), skipBelow,
                               [](const AnimationEvent& e, double t) { return static_cast<double>(e.time) < t; });
    }
    for (auto it = begin; it != events.end(); ++it) {
      const AnimationEvent& e = *it;
      const double at = static_cast<double>(pass) + static_cast<double>(e.time);
      if (!Reached(at, to)) break;  // events are in time order
      if (inclusive ? at < from - kSlack : Reached(at, from)) continue;
      if (!gameObject()->SendMessage(e.functionName, e.args))
        WarnOnce("event:" + e.functionName, Str("Animation event ", e.functionName, " of state \"", s.name, "\" on ",
                                                ObjectName(), " has no handler"));
      if (!Live(epoch)) return false;
    }
  }
  return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const ParameterValue& v = parameters_[static_cast<size_t>(c.parameter)];
    const AnimatorParameterType type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
    const float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = x > c.threshold;
        break;
      case ConditionMode::Less:
        ok = x < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = x == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = x != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

const AnimatorTransition* Animator::FindTransition() const {
  const AnimatorState& s = StateAt(current_.state);
  auto exitTimePassed = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    if (!s.clip.loop) return Reached(t.exitTime, current_.time);
    // On a loop: this update passed the exit time of some pass.
    const double first = std::max(0.0, std::floor(current_.previous - static_cast<double>(t.exitTime)));
    for (double mark = t.exitTime + first; Reached(mark, current_.time); mark += 1.0)
      if (!Reached(mark, current_.previous)) return true;
    return false;
  };
  for (const auto& t : controller_->anyStateTransitions()) {
    if (!t.canTransitionToSelf && t.destination == current_.state) continue;
    if (exitTimePassed(t) && ConditionsHold(t)) return &t;
  }
  for (const auto& t : s.transitions)
    if (exitTimePassed(t) && ConditionsHold(t)) return &t;
  return nullptr;
}

bool Animator::StartTransition(const AnimatorTransition& t, std::uint64_t epoch) {
  for (const auto& c : t.conditions)
    if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      parameters_[static_cast<size_t>(c.parameter)].b = false;
  double seconds = t.fixedDuration ? t.duration : t.duration * StateSeconds(current_.state);
  return BeginCrossFade(t.destination, t.offset, seconds, epoch);
}

bool Animator::BeginCrossFade(int state, float offset, double seconds, std::uint64_t epoch) {
  if (seconds <= 0.0) {
    if (!Exit(current_, epoch)) return false;
    return Enter(current_, state, offset, epoch);
  }
  inTransition_ = true;
  transitionElapsed_ = 0.0;
  transitionSeconds_ = seconds;
  return Enter(next_, state, offset, epoch);
}

bool Animator::FinishTransition(std::uint64_t epoch) {
  Playback source = current_;
  current_ = next_;
  inTransition_ = false;
  return Exit(source, epoch);
}

bool Animator::UpdateBehaviours(const Playback& p, std::uint64_t epoch) {
  auto& list = behaviours_[static_cast<size_t>(p.state)];
  if (list.empty()) return true;
  AnimatorStateInfo info = InfoOf(p);
  for (auto& b : list) {
    try {
      b->OnStateUpdate(*this, info);
    } catch (...) {
      ReportEscapedException(this, BehaviourHook("OnStateUpdate", *b, StateAt(p.state)));
    }
    if (!Live(epoch)) return false;
  }
  return true;
}

Transform* Animator::CurveTarget(int state, size_t curve) {
  CurveBinding& b = bindings_[static_cast<size_t>(state)][curve];
  if (Transform* t = b.target.get()) return t;
  const std::string& path = StateAt(state).clip.curves[curve].path;
  Transform* t = path.empty() ? transform() : transform()->Find(path);
  b.target.Reset(t);
  if (!t && !b.warned) {
    b.warned = true;
    Log::Warning(Str("Animator on ", ObjectName(), ": state \"", StateAt(state).name, "\" animates \"", path,
                     "\", which is not below this object"));
  }
  return t;
}

Vector3 Animator::ValueAt(const TransformCurve& curve, CurveBinding& b, float clipTime) {
  if (b.fixed) return b.value;
  if (clipTime != b.evaluatedAt) {
    if (std::isnan(b.evaluatedAt)) b.fixed = curve.HoldsOneValue();
    b.value = curve.Evaluate(clipTime, b.segment);
    b.evaluatedAt = clipTime;
  }
  return b.value;
}

void Animator::ApplyCurves() {
  auto clipTime = [&](const Playback& p) {
    if (!StateAt(p.state).clip.loop) return static_cast<float>(std::min(p.time, 1.0));
    return static_cast<float>(p.time - std::floor(p.time));
  };
  auto collect = [&](const Playback& p, std::vector<CurveValue>& out) {
    const auto& curves = StateAt(p.state).clip.curves;
    const float t = clipTime(p);
    auto& bindings = bindings_[static_cast<size_t>(p.state)];
    for (size_t i = 0; i < curves.size(); ++i)
      if (Transform* target = CurveTarget(p.state, i))
        out.push_back({target, curves[i].property, ValueAt(curves[i], bindings[i], t)});
  };
  auto apply = [](const CurveValue& v) { Write(*v.target, v.property, v.value); };
  if (!inTransition_) {
    const auto& curves = StateAt(current_.state).clip.curves;
    if (curves.empty()) return;
    const float t = clipTime(current_);
    CurveBinding* bindings = bindings_[static_cast<size_t>(current_.state)].data();
    const size_t n = curves.size();
    for (size_t i = 0; i < n; ++i) {
      CurveBinding& b = bindings[i];
      Transform* target = b.target.get();
      if (!target && !(target = CurveTarget(current_.state, i))) continue;
      Write(*target, curves[i].property, ValueAt(curves[i], b, t));
    }
    return;
  }
  // Cross-fading: what both states animate is blended by the fade's progress; what only one
  // animates follows that one.
  curveScratch_.clear();
  collect(current_, curveScratch_);
  const size_t fromCount = curveScratch_.size();
  collect(next_, curveScratch_);
  if (curveScratch_.empty()) return;
  const float w = static_cast<float>(std::min(1.0, transitionElapsed_ / transitionSeconds_));
  std::vector<bool> blended(curveScratch_.size(), false);
  for (size_t i = 0; i < fromCount; ++i) {
    CurveValue& from = curveScratch_[i];
    for (size_t j = fromCount; j < curveScratch_.size(); ++j) {
      const CurveValue& to = curveScratch_[j];
      if (to.target != from.target || to.property != from.property) continue;
      blended[j] = true;
      if (from.property == CurveProperty::Rotation)
        from.target->SetLocalRotation(Quaternion::Slerp(Quaternion::Euler(from.value), Quaternion::Euler(to.value), w));
      else
        apply({from.target, from.property, Vector3::LerpUnclamped(from.value, to.value, w)});
      blended[i] = true;
      break;
    }
  }
  for (size_t i = 0; i < curveScratch_.size(); ++i)
    if (!blended[i]) apply(curveScratch_[i]);
}

}  // namespace engine
