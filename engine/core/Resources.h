#pragma once
// Assets by resource path from the current Application's asset store, for code that holds no
// Application: Resources::Load<Sprite>("IOFrameUI/Common/white").
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Application.h"

namespace engine {

class Resources {
 public:
  template <typename T>
  static std::shared_ptr<T> Load(const std::string& resourcePath) {
    return Application::Current().assets().Load<T>(resourcePath);
  }
};

}  // namespace engine
