// The advert-id document as it is downloaded: restored by the content decoder, parsed, and
// every member handed to the accessors' conversion. The decoder undoes the encoder exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/json/Json.h"
#include "fuzz/FuzzQuiet.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/Code4927.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string restored = game::Code4927::scode(text);
  try {
    const engine::Json doc = engine::Json::parse(restored);
    game::COSDataManager::CovertJsonData(doc).ToText();
    if (doc.is_object())
      for (auto it = doc.begin(); it != doc.end(); ++it) {
        game::COSDataManager::CovertJsonData(it.value()).ToText();
        if (it.value().is_object())
          for (auto inner = it.value().begin(); inner != it.value().end(); ++inner)
            game::COSDataManager::CovertJsonData(inner.value()).ToText();
      }
  } catch (const engine::JsonError&) {
  }
  const std::string encoded = game::Code4927::Encode(text);
  if (!encoded.empty() && game::Code4927::scode(encoded) != text) std::abort();
  return 0;
}
