// The drive file of `arena --drive`: any text is parsed into steps or refused with a message
// naming the line, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzQuiet.h"
#include "game/aids/DriveScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto r = game::DriveScript::Parse(text, "fuzz.drive");
  if (r.error.empty() && r.steps.empty()) std::abort();  // no steps is an error of its own
  if (!r.error.empty() && r.error.rfind("fuzz.drive", 0) != 0) std::abort();
  return 0;
}
