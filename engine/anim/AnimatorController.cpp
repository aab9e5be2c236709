/*
 * Turns a JSON controller document into a checked AnimatorController, and answers its name lookups
 * and curve samples at run time. LoadAsset takes the parsed document from the asset store to
 * FromJson, which runs a ControllerParser over a fresh controller. The parser works in a fixed
 * order (parameters, state names, state contents, any-state transitions, default state) because it
 * replaces names with indices as it goes. The first problem throws an AssetError naming file and
 * place, so no half-read controller reaches the caller. Conditions and transitions store
 * positions, so parameters_ and states_ must not be reordered afterwards.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

// Samples the curve at normalised time t, holding the first and last values outside the keyed
// range; no keys give a zero-argument Vector3. `segment` is the caller's memory of the last span,
// one per playing curve; it is updated here and left alone by the early returns.
Vector3 TransformCurve::Evaluate(float t, std::size_t& segment) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The span [a, b) holding t: the key before the first one later than t, and that one. Time
  // mostly stays in the last frame's span or moves on to the next.
  auto holds = [&](std::size_t s) { return s + 1 < keys.size() && keys[s].time <= t && t < keys[s + 1].time; };
  // With keys at 0, 0.25, 0.5 and 1 and segment 0, t = 0.3 steps to segment 1 without a search.
  // When a loop then wraps from segment 2 to t = 0.1, neither span holds it and the search finds
  // segment 0.
  if (!holds(segment)) {
    if (holds(segment + 1)) {
      ++segment;
    } else {
      // The early returns leave t strictly between the first and last key times, so the search
      // lands neither on begin() nor on end() and both keys of the span exist. Of keys sharing a
      // time the last one starts the span: with times 0, 0.5, 0.5, 1, t = 0.5 gives segment 2,
      // which makes a clean step in the value.
      auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
      segment = static_cast<std::size_t>(next - keys.begin()) - 1;
    }
  }
  const CurveKey& a = keys[segment];
  const CurveKey& b = keys[segment + 1];
  float span = b.time - a.time;
  // The fraction is the distance into the span: between keys at 0.2 and 0.6, t = 0.3 gives 0.1 /
  // 0.4, a quarter of the way from a to b.
  return Vector3::LerpUnclamped(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
}

// True for a single key, and for no keys as well: all_of never runs the lambda on an empty range,
// so front() is not touched.
bool TransformCurve::HoldsOneValue() const {
  // Bit for bit: 0 and -0 compare equal but may turn out differently further on.
  return std::all_of(keys.begin(), keys.end(), [&](const CurveKey& k) {
    return std::memcmp(&k.value, &keys.front().value, sizeof(Vector3)) == 0;
  });
}

// Returns the position in states_, or -1 for an unknown name. The parser relies on the -1 to
// report a bad destination or default state.
int AnimatorController::FindState(std::string_view name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(std::string_view name) const {
  // A controller has a handful of parameters and the game sets some on every frame: a walk
  // that mostly compares lengths beats a tree of string comparisons.
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads a controller document, keeping the place it is at for messages.
class ControllerParser {
 public:
  ControllerParser(std::string file, AnimatorController& out) : file_(std::move(file)), out_(out) {}

  // Parameters must come before states and any-state transitions, because ReadCondition looks
  // parameter names up in what has been read so far.
  void Parse(const Json& doc) {
    ExpectObject(doc, "the document", {"parameters", "defaultState", "states", "anyStateTransitions"});
    if (doc.contains("parameters")) {
      const Json& list = ExpectArray(doc["parameters"], "parameters");
      for (size_t i = 0; i < list.size(); ++i) ReadParameter(list[i], Str("parameters[", i, "]"));
    }
    // contains() has to come first: the JSON library does not allow operator[] on a const object
    // for a key it lacks.
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
      Fail("the document", "\"states\" must be a non-empty list");
    const Json& states = doc["states"];
    // Names first, so transitions may point forward.
    for (size_t i = 0; i < states.size(); ++i) {
      std::string where = Str("states[", i, "]");
      ExpectObject(states[i], where, {"name", "tag", "speed", "clip", "behaviours", "transitions"});
      std::string name = String(states[i], "name", where, true);
      // emplace refuses a name that is already there, which is how duplicates are caught. The
      // stored index matches the position in states_ because this loop adds one entry to each per
      // round.
      if (!out_.stateIndex_.emplace(name, static_cast<int>(i)).second)
        Fail(where, Str("a second state named \"", name, "\""));
      out_.states_.emplace_back().name = name;
    }
    // states_ has its final size by now, so the reference handed to ReadState stays valid while it
    // is filled, and a transition may name a later state or its own.
    for (size_t i = 0; i < states.size(); ++i) ReadState(states[i], out_.states_[i]);
    if (doc.contains("anyStateTransitions")) {
      const Json& list = ExpectArray(doc["anyStateTransitions"], "anyStateTransitions");
      for (size_t i = 0; i < list.size(); ++i)
        out_.anyState_.push_back(ReadTransition(list[i], Str("any-state transition ", i), true));
    }
    // Without this key defaultState_ keeps the value the controller was constructed with.
    if (doc.contains("defaultState")) {
      std::string name = String(doc, "defaultState", "the document", true);
      out_.defaultState_ = out_.FindState(name);
      if (out_.defaultState_ < 0) Fail("\"defaultState\"", Str("no state named \"", name, "\""));
    }
  }

 private:
  // Marked noreturn because callers carry on as if their check had passed: ReadCurve's property
  // chain, for one, has no return after its failing branch.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AssetError(Str(file_, ": ", where, ": ", what));
  }

  // Unknown keys are errors so that a misspelt optional key, such as "lop" for "loop", is reported
  // instead of quietly leaving the default in force.
  void ExpectObject(const Json& j, const std::string& where, std::initializer_list<const char*> keys) const {
    if (!j.is_object()) Fail(where, Str("expected an object, got ", JsonKindName(j)));
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        Fail(where, Str("unknown key \"", it.key(), "\""));
  }

  const Json& ExpectArray(const Json& j, const std::string& where) const {
    if (!j.is_array()) Fail(where, Str("expected a list, got ", JsonKindName(j)));
    return j;
  }

  // An optional string that is missing comes back empty, the same as one written as "". A key that
  // is present with another type, null included, fails even when it is optional.
  std::string String(const Json& j, const char* key, const std::string& where, bool required) const {
    if (!j.contains(key)) {
      if (required) Fail(where, Str("\"", key, "\" is missing"));
      return {};
    }
    if (!j[key].is_string()) Fail(where, Str("\"", key, "\" must be a string, got ", JsonKindName(j[key])));
    std::string s = j[key].get<std::string>();
    if (required && s.empty()) Fail(where, Str("\"", key, "\" must not be empty"));
    return s;
  }

  float Number(const Json& j, const char* key, const std::string& where, float fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where, Str("\"", key, "\" must be a number, got ", JsonKindName(j[key])));
    return j[key].get<float>();
  }

  bool Bool(const Json& j, const char* key, const std::string& where, bool fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where, Str("\"", key, "\" must be true or false, got ", JsonKindName(j[key])));
    return j[key].get<bool>();
  }

  // Both ends of the range are allowed, and a missing key counts as 0.
  float Normalised(const Json& j, const char* key, const std::string& where) const {
    float t = Number(j, key, where, 0.0f);
    if (t < 0.0f || t > 1.0f) Fail(where, Str("\"", key, "\" ", t, " is outside 0..1"));
    return t;
  }

  void ReadParameter(const Json& j, const std::string& where) {
    ExpectObject(j, where, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = String(j, "name", where, true);
    std::string type = String(j, "type", where, true);
    std::string at = Str("parameter \"", p.name, "\"");
    if (type == "bool" || type == "trigger") {
      p.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      // One float field carries the default for all four types, so true is kept as 1 and false as
      // 0.
      p.defaultValue = Bool(j, "default", at, false) ? 1.0f : 0.0f;
    } else if (type == "int") {
      p.type = AnimatorParameterType::Int;
      // Checked before Number, which would accept a fraction such as 2.5.
      if (j.contains("default") && !j["default"].is_number_integer()) Fail(at, "\"default\" must be a whole number");
      p.defaultValue = Number(j, "default", at, 0.0f);
    } else if (type == "float") {
      p.type = AnimatorParameterType::Float;
      p.defaultValue = Number(j, "default", at, 0.0f);
    } else {
      Fail(at, Str("type \"", type, "\" is not bool, int, float or trigger"));
    }
    // Names must be unique because FindParameter stops at the first match; a second entry could
    // never be reached by name.
    if (out_.FindParameter(p.name) >= 0) Fail(where, Str("a second parameter named \"", p.name, "\""));
    out_.parameters_.push_back(std::move(p));
  }

  // The name was set and the object's keys were checked in Parse's first pass. A state with no
  // "clip" keeps the clip it was constructed with, and a speed of 0 is accepted.
  void ReadState(const Json& j, AnimatorState& s) {
    std::string where = Str("state \"", s.name, "\"");
    s.tag = String(j, "tag", where, false);
    s.speed = Number(j, "speed", where, 1.0f);
    if (s.speed < 0.0f) Fail(where, Str("\"speed\" ", s.speed, " must not be negative"));
    if (j.contains("clip")) ReadClip(j["clip"], s.clip, where + ": clip");
    if (j.contains("behaviours")) {
      const Json& list = ExpectArray(j["behaviours"], where + ": behaviours");
      for (size_t i = 0; i < list.size(); ++i)
        s.behaviours.push_back(ReadBehaviour(list[i], Str(where, ": behaviours[", i, "]")));
    }
    if (j.contains("transitions")) {
      const Json& list = ExpectArray(j["transitions"], where + ": transitions");
      for (size_t i = 0; i < list.size(); ++i)
        s.transitions.push_back(ReadTransition(list[i], Str(where, ": transition ", i), false));
    }
  }

  void ReadClip(const Json& j, AnimationClip& c, const std::string& where) {
    ExpectObject(j, where, {"length", "loop", "events", "curves"});
    c.length = Number(j, "length", where, 1.0f);
    // Written as a negated comparison so that a NaN would fail too, which `length <= 0` would let
    // through.
    if (!(c.length > 0.0f)) Fail(where, Str("\"length\" ", c.length, " must be above 0 seconds"));
    c.loop = Bool(j, "loop", where, false);
    if (j.contains("events")) {
      const Json& list = ExpectArray(j["events"], where + ": events");
      for (size_t i = 0; i < list.size(); ++i) {
        std::string at = Str(where, ": events[", i, "]");
        const Json& e = list[i];
        ExpectObject(e, at, {"time", "functionName", "string", "int", "float"});
        AnimationEvent ev;
        ev.time = Normalised(e, "time", at);
        ev.functionName = String(e, "functionName", at, true);
        ev.args.stringParameter = String(e, "string", at, false);
        if (e.contains("int") && !e["int"].is_number_integer()) Fail(at, "\"int\" must be a whole number");
        // Read straight as an int rather than through Number, which would round large values to
        // the nearest float.
        ev.args.intParameter = e.contains("int") ? e["int"].get<int>() : 0;
        ev.args.floatParameter = Number(e, "float", at, 0.0f);
        c.events.push_back(std::move(ev));
      }
      // Playback fires them in time order; equal times keep the file's order.
      std::stable_sort(c.events.begin(), c.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    if (j.contains("curves")) {
      const Json& list = ExpectArray(j["curves"], where + ": curves");
      for (size_t i = 0; i < list.size(); ++i) c.curves.push_back(ReadCurve(list[i], Str(where, ": curves[", i, "]")));
    }
  }

  TransformCurve ReadCurve(const Json& j, const std::string& where) const {
    ExpectObject(j, where, {"path", "property", "keys"});
    TransformCurve c;
    c.path = String(j, "path", where, false);
    std::string prop = String(j, "property", where, true);
    if (prop == "position")
      c.property = CurveProperty::Position;
    else if (prop == "rotation")
      c.property = CurveProperty::Rotation;
    else if (prop == "scale")
      c.property = CurveProperty::Scale;
    else
      Fail(where, Str("property \"", prop, "\" is not position, rotation or scale"));
    // At least one key is required, so a curve loaded from a file has a first and a last value for
    // Evaluate to hold.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      Fail(where, "\"keys\" must be a non-empty list");
    for (size_t i = 0; i < j["keys"].size(); ++i) {
      const Json& k = j["keys"][i];
      std::string at = Str(where, ": keys[", i, "]");
      ExpectObject(k, at, {"time", "value"});
      CurveKey key;
      key.time = Normalised(k, "time", at);
      // A missing "value" becomes a null Json, which fails the list test below, so both cases
      // share one message. The conditional yields a temporary, and binding it to the reference
      // keeps it alive for the rest of the round.
      const Json& v = k.contains("value") ? k["value"] : Json();
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        Fail(at, "\"value\" must be [x, y, z]");
      key.value = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
      // Evaluate's binary search needs ascending times. Unlike events, keys are refused rather
      // than sorted; equal times pass and make a step.
      if (!c.keys.empty() && key.time < c.keys.back().time) Fail(at, "keys must be in time order");
      c.keys.push_back(key);
    }
    return c;
  }

  BehaviourConfig ReadBehaviour(const Json& j, const std::string& where) const {
    if (!j.is_object()) Fail(where, Str("expected an object, got ", JsonKindName(j)));
    std::string name = String(j, "type", where, true);
    BehaviourConfig cfg;
    // The type has to be registered before the controller is loaded, otherwise the lookup comes
    // back empty and loading fails with the list of known names.
    cfg.type = BehaviourRegistry::Instance().Find(name);
    if (!cfg.type) {
      std::string known;
      for (const auto& n : BehaviourRegistry::Instance().Names()) known += (known.empty() ? "" : ", ") + n;
      Fail(where, Str("no state behaviour type \"", name, "\"", known.empty() ? "" : " (known: " + known + ")"));
    }
    // A copy of the document's object, less "type", which picks the class and is not one of its
    // fields.
    cfg.fields = j;
    cfg.fields.erase("type");
    // Every Animator makes its own instance from these fields: read them once now so a bad
    // value is reported with the file.
    try {
      // The instance is dropped at once; the call is made for the FieldError it may throw, which
      // is turned into an AssetError carrying the file and place.
      BehaviourRegistry::Instantiate(*cfg.type, cfg.fields);
    } catch (const FieldError& e) {
      Fail(where, e.what());
    }
    return cfg;
  }

  // canTransitionToSelf is a known key on any-state transitions alone. On a state's own
  // transitions ExpectObject rejects it, so the flag is true there.
  AnimatorTransition ReadTransition(const Json& j, const std::string& where, bool anyState) const {
    if (anyState)
      ExpectObject(j, where,
                   {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset", "canTransitionToSelf"});
    else
      ExpectObject(j, where, {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset"});
    AnimatorTransition t;
    std::string to = String(j, "to", where, true);
    t.destination = out_.FindState(to);
    std::string at = Str(where, " (to \"", to, "\")");
    if (t.destination < 0) Fail(at, Str("no state named \"", to, "\""));
    // Kept apart from the value so that an explicit exitTime of 0 differs from none at all. Unlike
    // offset, an exit time may exceed 1, since it is not read through Normalised.
    t.hasExitTime = j.contains("exitTime");
    t.exitTime = Number(j, "exitTime", at, 0.0f);
    if (t.exitTime < 0.0f) Fail(at, "\"exitTime\" must not be negative");
    t.duration = Number(j, "duration", at, 0.0f);
    if (t.duration < 0.0f) Fail(at, "\"duration\" must not be negative");
    t.fixedDuration = Bool(j, "fixedDuration", at, false);
    t.offset = Normalised(j, "offset", at);
    t.canTransitionToSelf = Bool(j, "canTransitionToSelf", at, true);
    if (j.contains("conditions")) {
      const Json& list = ExpectArray(j["conditions"], at + ": conditions");
      for (size_t i = 0; i < list.size(); ++i)
        t.conditions.push_back(ReadCondition(list[i], Str(at, ": conditions[", i, "]")));
    }
    // With neither, nothing would hold the transition back and it would fire as soon as it was
    // looked at.
    if (t.conditions.empty() && !t.hasExitTime) Fail(at, "a transition needs conditions or an exit time");
    return t;
  }

  AnimatorCondition ReadCondition(const Json& j, const std::string& where) const {
    ExpectObject(j, where, {"parameter", "mode", "threshold"});
    AnimatorCondition c;
    std::string name = String(j, "parameter", where, true);
    c.parameter = out_.FindParameter(name);
    if (c.parameter < 0) Fail(where, Str("no parameter named \"", name, "\""));
    std::string mode = String(j, "mode", where, true);
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},     {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
        {"Less", ConditionMode::Less}, {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
    auto found = std::find_if(std::begin(kModes), std::end(kModes), [&](auto& m) { return mode == m.first; });
    if (found == std::end(kModes))
      Fail(where, Str("mode \"", mode, "\" is not If, IfNot, Greater, Less, Equals or NotEqual"));
    c.mode = found->second;
    AnimatorParameterType type = out_.parameters_[static_cast<size_t>(c.parameter)].type;
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
    // If and IfNot go with bools and triggers, the four comparisons with ints and floats. An int
    // tested with If gives flag false and flagMode true, so it is refused.
    if (flag != flagMode)
      Fail(where, Str("mode \"", mode, "\" does not fit the ", flag ? "bool or trigger" : "number", " parameter \"",
                      name, "\""));
    // A comparison must state its threshold rather than fall back to 0; for flags the key is
    // refused and the field stays 0.
    if (!flag && !j.contains("threshold")) Fail(where, "\"threshold\" is missing");
    if (flag && j.contains("threshold")) Fail(where, "\"threshold\" has no meaning for a bool or trigger");
    c.threshold = Number(j, "threshold", where, 0.0f);
    return c;
  }

  std::string file_;
  AnimatorController& out_;
};

// The parser fills the controller in place through a reference. If it throws, the shared pointer
// unwinds and the partly filled controller goes with it.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc, const std::string& file) {
  auto c = std::make_shared<AnimatorController>();
  ControllerParser(file, *c).Parse(doc);
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(AssetStore& store, const std::string& file) {
  // The loaded JSON asset is a temporary that lives until FromJson returns. That is long enough,
  // because the parser copies strings, numbers and behaviour fields out of the document.
  return FromJson(JsonAsset::LoadAsset(store, file)->json(), file);
}

}  // namespace engine
