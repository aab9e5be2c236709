#include "game/ui/common/ModeName.h"

namespace game {

std::string ModeName(TypeGameMode type) {
  switch (type) {
    case TypeGameMode::SingleChiken:
      return "吃鸡";
    case TypeGameMode::SingleTimer:
      return "限时";
    case TypeGameMode::SingleKillCount:
      return "击杀";
    case TypeGameMode::TeamKillCount:
      return "团队击杀";
    case TypeGameMode::TeamTimer:
      return "团队限时";
    case TypeGameMode::TeamChiken:
      return "团队歼灭";
    case TypeGameMode::Special:
      break;
  }
  return "TODO";
}

}  // namespace game
