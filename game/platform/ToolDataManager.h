#pragma once
// The region lookup on "Main": fetches once, at start, the text naming the player's region,
// and keeps it for the scripts (which alone interpret it).
#include <string>

#include "engine/core/Component.h"

namespace game {

class ToolDataManager : public engine::Component {
 public:
  static ToolDataManager* Instance();

  // URL of the lookup service; the build setting "CheckCityHttpPath" when left empty.
  std::string CheckCityHttpPath;
  std::string cityStr;

  // The lookup's answer; empty until it has come, and for good if it failed.
  const std::string& GetCity() const { return cityStr; }
  void Start() override;
};

}  // namespace game
