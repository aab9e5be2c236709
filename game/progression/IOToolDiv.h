#pragma once
#include <string>

#include "game/progression/TypeDiv.h"

namespace game {

// Division points, divisions and stars. The record keeps only the points; division, stars
// and progress come from them.
class IOToolDiv {
 public:
  IOToolDiv() = delete;
  static void UpgradeDiv();
  // One point down, never below 0; announced even at 0.
  static void DegradeDiv();
  static TypeDiv GetDivType(int div);
  // Stars shown within the division: 1 to 5, and on from 1 in 王者.
  static int GetDivStarCount(int div);
  // Progress within the division, 0.2 per star, 1 in 王者.
  static float GetDivPercent(float div);
  // The display name, "--" for a value outside the five.
  static std::string TransDivTypeName(TypeDiv type);
  static TypeDiv GetNextDiv(int cdiv);
  static TypeDiv GetLastDiv(int cdiv);
};

}  // namespace game
