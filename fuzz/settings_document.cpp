// The settings document as the game reads it when it arrives: the validation of every
// member's numbers and lists says "" or a fault naming the document, and the reader gives a
// table or a SettingsError naming the document and the member; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzQuiet.h"
#include "game/boot/SettingsValidation.h"
#include "game/data/IOManagerData.h"
#include "game/data/SettingsError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string fault = game::SettingsValidation::Game().Validate(text, "Trap_Setting/fuzz.json");
  if (!fault.empty() && fault.rfind("Settings document Trap_Setting/fuzz.json", 0) != 0) std::abort();
  try {
    game::IOManagerData::ParseSettingDocument(text, "Trap_Setting/fuzz.json");
  } catch (const game::SettingsError&) {
  }
  return 0;
}
