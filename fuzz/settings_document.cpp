// The settings document as the game reads it when it arrives: anything else than a
// SettingsError naming the document and the member is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzQuiet.h"
#include "game/data/IOManagerData.h"
#include "game/data/SettingsError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    game::IOManagerData::ParseSettingDocument(text, "Trap_Setting/fuzz.json");
  } catch (const game::SettingsError&) {
  }
  return 0;
}
