#include "game/data/RoleArithmetic.h"

#include "engine/math/Mathf.h"

namespace game {

int RoleArithmetic::PropertyAtLevel(int base, float percent, float perLevel, int level) {
  const int added = engine::Mathf::TruncToInt(perLevel * static_cast<float>(base) * static_cast<float>(level));
  return engine::Mathf::TruncToInt(percent * static_cast<float>(engine::Mathf::AddClamped(base, added)));
}

int RoleArithmetic::NormalBlow(int attack, int defense) {
  const float a = static_cast<float>(attack);
  const float d = defense < 1 ? 1.0f : static_cast<float>(defense);
  return engine::Mathf::TruncToInt((a / d) * a);
}

}  // namespace game
