// The saved record and the leaderboard as they are read back from storage: a text that is not
// a record fails with JsonError or JsonFieldError (and is kept aside by the game); one that is
// a record writes back to a text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "fuzz/FuzzQuiet.h"
#include "game/data/IODataFrame.h"
#include "game/data/IODataRankPlayer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Quiet(); }

namespace {
template <class T>
void RoundTrip(const engine::Json& doc, const char* key) {
  T record;
  try {
    record = engine::FromJson<T>(doc, key);
  } catch (const engine::JsonFieldError&) {
    return;
  }
  const std::string once = engine::ToJson(record).dump();
  const std::string twice = engine::ToJson(engine::FromJson<T>(engine::Json::parse(once), key)).dump();
  if (once != twice) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Json doc;
  try {
    doc = engine::Json::parse(text);
  } catch (const engine::JsonError&) {
    return 0;
  }
  RoundTrip<game::IODataFrame>(doc, "IOPlayerData");
  RoundTrip<std::vector<game::IODataRankPlayer>>(doc, "IOFRankPlayers");
  return 0;
}
