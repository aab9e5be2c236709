#pragma once
// The start countdown: three numbers and a start signal, 0.8 s each, after which the round
// is on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"

namespace game {

class UIIOStartCountImage : public engine::Component {
 public:
  std::vector<engine::ObjectRef<engine::Image>> imgStartCount;

  // Shows the countdown and runs it; the round turns to Gaming when it ends.
  void StartCount();

 private:
  engine::Routine Count();
};

}  // namespace game
