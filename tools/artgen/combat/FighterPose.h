#pragma once
// The fighter's skeleton as its clips see it, and clips written as a row of whole-body poses.
//
// Every fighter body has the same jointed objects (below), so one controller moves all eight:
//   Model                         the whole figure: hops, leans, spins and falls
//     LegL, LegR                  hips; the legs hang along -y
//     Spine                       the waist: bends and twists the upper body
//       Head
//       ArmL, ArmR                shoulders; the arms hang along -y
//         ArmR/HandR/Weapon       the grip; the weapon points along its +y
// Rotations are Euler degrees: +x bends a hanging limb backwards (-x swings it forwards),
// +z lifts the right arm sideways and -z the left, +y turns to the right.
#include <string>
#include <vector>

#include "SceneJson.h"

namespace combatgen {

struct Pose {
  Vec model;     // position of the figure over its feet
  Vec modelRot;  // rotation of the whole figure
  Vec spine, head, armL, armR, weapon, legL, legR;
};

// The path of each animated object below the fighter's root, in Pose's order after Model.
inline const char* const kSpinePath = "Model/Spine";
inline const char* const kHeadPath = "Model/Spine/Head";
inline const char* const kArmLPath = "Model/Spine/ArmL";
inline const char* const kArmRPath = "Model/Spine/ArmR";
inline const char* const kWeaponPath = "Model/Spine/ArmR/HandR/Weapon";
inline const char* const kLegLPath = "Model/LegL";
inline const char* const kLegRPath = "Model/LegR";

// Standing at ease, weapon ready: what a body looks like before any clip runs.
Pose RestPose();

enum class Ease { Linear, Smooth, Out, In };

struct Key {
  double time;  // normalised 0..1
  Pose pose;
  Ease ease = Ease::Smooth;  // how the motion from the previous key arrives here
};

struct ClipEvent {
  double time = 0;
  std::string function;
  std::string text;
  int whole = 0;
  double number = 0;
  bool hasText = false, hasWhole = false, hasNumber = false;
};

// A curve of an object other than the skeleton's (an effect that spins or grows).
struct ExtraCurve {
  std::string path, property;
  std::vector<std::pair<double, Vec>> keys;
};

class Clip {
 public:
  Clip(double seconds, bool loop) : seconds_(seconds), loop_(loop) {}
  Clip& At(double time, const Pose& pose, Ease ease = Ease::Smooth) {
    keys_.push_back({time, pose, ease});
    return *this;
  }
  Clip& Event(double time, const std::string& function) {
    ClipEvent e;
    e.time = time;
    e.function = function;
    events_.push_back(e);
    return *this;
  }
  Clip& EventText(double time, const std::string& function, const std::string& text) {
    Event(time, function);
    events_.back().text = text;
    events_.back().hasText = true;
    return *this;
  }
  Clip& EventInt(double time, const std::string& function, int whole) {
    Event(time, function);
    events_.back().whole = whole;
    events_.back().hasWhole = true;
    return *this;
  }
  Clip& EventIntFloat(double time, const std::string& function, int whole, double number) {
    EventInt(time, function, whole);
    events_.back().number = number;
    events_.back().hasNumber = true;
    return *this;
  }
  Clip& EventAll(double time, const std::string& function, int whole, double number, const std::string& text) {
    EventIntFloat(time, function, whole, number);
    events_.back().text = text;
    events_.back().hasText = true;
    return *this;
  }
  Clip& Curve(ExtraCurve c) {
    extra_.push_back(std::move(c));
    return *this;
  }
  double seconds() const { return seconds_; }

  // The clip as the controller file holds it: eased motion is sampled into linear keys.
  Json ToJson() const;

 private:
  double seconds_;
  bool loop_;
  std::vector<Key> keys_;
  std::vector<ClipEvent> events_;
  std::vector<ExtraCurve> extra_;
};

}  // namespace combatgen
