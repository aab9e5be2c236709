// The replay of `arena --replay`: any bytes are read as a replay or refused with a message
// naming the file, never anything else. The input is tried as it is, and again sealed with the
// checksum that fits it, so the reader behind the checksum is fuzzed too; a replay it reads
// is written again as one that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/crypto/Fingerprint.h"
#include "fuzz/FuzzQuiet.h"
#include "game/aids/ReplayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

namespace {
void Read(const std::string& bytes) {
  const game::ReplayFile::Decoded d = game::ReplayFile::Decode(bytes, "fuzz.replay");
  if (!d.error.empty()) {
    if (d.error.rfind("fuzz.replay", 0) != 0 || !d.file.rounds.empty()) std::abort();
    return;
  }
  const game::ReplayFile::Decoded again = game::ReplayFile::Decode(d.file.Encode(), "fuzz.replay");
  if (!again.error.empty() || !(again.file == d.file)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Read(bytes);
  // The same bytes with the checksum that fits them, in place of their last eight.
  if (size >= 8) {
    std::string sealed = bytes.substr(0, size - 8);
    const std::uint64_t sum = engine::Fingerprint::Of(sealed);
    for (int i = 0; i < 8; ++i) sealed.push_back(static_cast<char>(sum >> (8 * i)));
    Read(sealed);
  }
  return 0;
}
