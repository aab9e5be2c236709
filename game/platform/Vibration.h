#pragma once
// The fight's vibrations, for every host: each host adapter fills the way its host vibrates,
// and a host whose adapter filled nothing does not vibrate.
//   WeChat: asks the host, while the "WXManager" object exists (the stored switch is not read).
//   OPPO and VIVO: a short vibration for both kinds, when the vibration switch is on.
#include <functional>
#include <string>

namespace game {

class Vibration {
 public:
  using Vibrate = std::function<void(bool isLong)>;

  Vibration() = delete;

  static void Short();
  static void Long();
  // How the host named `platformType` vibrates; an empty function removes it.
  static void SetForHost(const std::string& platformType, Vibrate vibrate);
};

}  // namespace game
