/*
 * Turns a clip's poses and events into the JSON the engine plays. Whole poses are first expanded
 * into samples, with extra ones where a segment is eased, and then split into one curve for each
 * body part. Extra curves are added after them with their own keys.
 */
#include "FighterPose.h"

#include <algorithm>

namespace combatgen {

Pose RestPose() {
  Pose p;
  p.spine = {4, 0, 0};
  p.armL = {-8, 0, -12};
  p.armR = {-24, 0, 12};
  p.weapon = {62, 0, 0};
  return p;
}

namespace {

Vec Lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

// Each part is blended by name, so a part added to Pose needs a line here and a channel in ToJson,
// or its motion is lost.
Pose Lerp(const Pose& a, const Pose& b, double t) {
  Pose p;
  p.model = Lerp(a.model, b.model, t);
  p.modelRot = Lerp(a.modelRot, b.modelRot, t);
  p.spine = Lerp(a.spine, b.spine, t);
  p.head = Lerp(a.head, b.head, t);
  p.armL = Lerp(a.armL, b.armL, t);
  p.armR = Lerp(a.armR, b.armR, t);
  p.weapon = Lerp(a.weapon, b.weapon, t);
  p.legL = Lerp(a.legL, b.legL, t);
  p.legR = Lerp(a.legR, b.legR, t);
  return p;
}

// Every curve runs from 0 at 0 to 1 at 1, so the samples meet the poses at both ends. At 0.25,
// Smooth gives about 0.156, Out 0.4375 and In 0.0625.
double Eased(Ease e, double t) {
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::Smooth:
      return t * t * (3 - 2 * t);
    case Ease::Out:
      return 1 - (1 - t) * (1 - t);
    case Ease::In:
      return t * t;
  }
  return t;
}

Json Keys(const std::vector<std::pair<double, Vec>>& samples) {
  Json keys = Json::array();
  for (const auto& [t, v] : samples) keys.push_back({{"time", Round(t)}, {"value", v.ToJson()}});
  return keys;
}

}  // namespace

Json Clip::ToJson() const {
  Json clip = {{"length", Round(seconds_)}};
  if (loop_) clip["loop"] = true;
  if (!events_.empty()) {
    std::vector<ClipEvent> sorted = events_;
    // A stable sort keeps events that share a time in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const ClipEvent& e : sorted) {
      Json j = {{"time", Round(e.time)}, {"functionName", e.function}};
      if (e.hasText) j["string"] = e.text;
      if (e.hasWhole) j["int"] = e.whole;
      if (e.hasNumber) j["float"] = Round(e.number);
      clip["events"].push_back(j);
    }
  }
  // The poses, with eased segments sampled so the engine's straight lines follow the ease.
  std::vector<std::pair<double, Pose>> samples;
  for (size_t k = 0; k < keys_.size(); ++k) {
    const Key& key = keys_[k];
    // The ease belongs to the later pose and shapes the way into it, so the first pose's ease has
    // no effect. Turning a spine from 0 to 58 with Ease::Out adds about 25.4, 43.5 and 54.4 in
    // between.
    if (k > 0 && key.ease != Ease::Linear) {
      const Key& prev = keys_[k - 1];
      for (double f : {0.25, 0.5, 0.75})
        samples.push_back({prev.time + (key.time - prev.time) * f, Lerp(prev.pose, key.pose, Eased(key.ease, f))});
    }
    samples.push_back({key.time, key.pose});
  }
  auto channel = [&](const char* path, const char* property, Vec Pose::*member) {
    std::vector<std::pair<double, Vec>> values;
    for (const auto& [t, pose] : samples) values.push_back({t, pose.*member});
    clip["curves"].push_back({{"path", path}, {"property", property}, {"keys", Keys(values)}});
  };
  // Without poses no body curves are written, rather than nine with empty key lists.
  if (!samples.empty()) {
    channel("Model", "position", &Pose::model);
    channel("Model", "rotation", &Pose::modelRot);
    channel(kSpinePath, "rotation", &Pose::spine);
    channel(kHeadPath, "rotation", &Pose::head);
    channel(kArmLPath, "rotation", &Pose::armL);
    channel(kArmRPath, "rotation", &Pose::armR);
    channel(kWeaponPath, "rotation", &Pose::weapon);
    channel(kLegLPath, "rotation", &Pose::legL);
    channel(kLegRPath, "rotation", &Pose::legR);
  }
  for (const ExtraCurve& c : extra_)
    clip["curves"].push_back({{"path", c.path}, {"property", c.property}, {"keys", Keys(c.keys)}});
  return clip;
}

}  // namespace combatgen
