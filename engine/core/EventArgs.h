#pragma once
#include <string>

namespace engine {

// What a named message or animation event carries.
struct EventArgs {
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0.0f;
};

}  // namespace engine
