// An animation controller file as the asset store reads it: a controller, or an AssetError
// naming the file and the place.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Asset.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine::AnimatorController::FromJson(engine::Json::parse(text), "Animation/fuzz.json");
  } catch (const engine::JsonError&) {
  } catch (const engine::AssetError&) {
  }
  return 0;
}
