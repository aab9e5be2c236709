// The saved record and the leaderboard as they are read back from storage: a text that is not
// a record fails with JsonError or JsonFieldError (and is kept aside by the game); one that is
// a record writes back to a text that reads as the same record. A record is then played on as
// the game plays on it: read from storage by the data holder, which brings its numbers into
// their ranges; a round of every mode set up from it and settled; the check-in taken; and
// the leaderboard ranked with it. Any throw, and any number left outside its range, is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzQuiet.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/combat/settings/Combat_SettingData.h"
#include "game/data/GameSettingCheck.h"
#include "game/data/IODataFrame.h"
#include "game/data/IODataRankPlayer.h"
#include "game/data/IODataSetting.h"
#include "game/data/IOManagerData.h"
#include "game/data/IOToolFRank.h"
#include "game/match/round/IODataRound.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/progression/IOToolDayCheck.h"
#include "game/progression/IOToolRoundEnd.h"

namespace {
std::unique_ptr<engine::Application> g_app;

// A headless game holding the reference settings, storing in a folder of its own, with the
// bot names the round setup draws from.
void MakeGame() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "arena-fuzz-stored-record";
  fs::remove_all(dir);
  fs::create_directories(dir / "Text");
  std::ofstream names(dir / "Text" / "FName.txt");
  for (int i = 1; i <= 60; ++i) names << "Bot" << i << "\n";
  names.close();
  engine::ApplicationConfig cfg;
  cfg.headless = true;
  cfg.assetsDir = dir.string();
  cfg.dataDir = dir.string();
  g_app = std::make_unique<engine::Application>(cfg);
  engine::GameObject* main = engine::GameObject::Create("Main");
  main->AddComponent<game::FrameInit>();
  main->AddComponent<game::PlayerPrefsManager>();
  auto* cos = engine::GameObject::Create("COSDataManager")->AddComponent<game::COSDataManager>();
  cos->GameType = "Trap_Setting";
  engine::Json doc = engine::ToJson(game::IODataSetting::EditorReference());
  doc["Combat_Setting"] = engine::ToJson(game::Combat_SettingData::EditorReference());
  cos->SetTrapSettingJsonStr(doc.dump());
  // The calendar reads a fixed day, not the clock, so that a seed plays the same every time.
  game::IOToolDayCheck::SetDaySource([] { return 15; });
}

template <class T>
bool RoundTrip(const engine::Json& doc, const char* key) {
  T record;
  try {
    record = engine::FromJson<T>(doc, key);
  } catch (const engine::JsonFieldError&) {
    return false;
  }
  const std::string once = engine::ToJson(record).dump();
  const std::string twice = engine::ToJson(engine::FromJson<T>(engine::Json::parse(once), key)).dump();
  if (once != twice) std::abort();
  return true;
}

// The game's start on a stored record: read and repaired, then every mode played to its end
// and settled, the check-in advanced and taken, the leaderboard ranked.
void PlayOn(const std::string& text, bool record, bool leaderboard) {
  engine::KeyValueStore& store = g_app->GetOrAddService<engine::KeyValueStore>();
  store.SetString(game::IOManagerData::kPlayerDataKey, record ? text : "");
  store.SetString(game::IOToolFRank::kRankKey, leaderboard ? text : "");
  game::IOManagerData::Reset();
  game::IOToolFRank::Reset();
  game::IODataFrame& d = game::IOManagerData::CurrentData();
  const int levels = game::IOManagerData::SettingData().RoleMaxLevelSetting;
  if (!d.KeepInRanges(levels, game::GameSettingCheck::kCheckInDays).empty()) std::abort();
  const size_t modes = game::IOManagerData::SettingData().ModeSetting.size();
  for (size_t m = 0; m < modes; ++m) {
    game::IOManagerData::SetRoundMode(static_cast<int>(m));
    game::IOManagerData::RandRoundPlayer();
    game::IOManagerData::RoundData->roundPlayer[0].damageValue = static_cast<int>(m) % 2;
    game::IOToolRoundEnd::Caculate();
  }
  game::IOToolDayCheck::NextDay();
  game::IOToolDayCheck::Check();
  game::IOToolFRank::RankPlayers();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  MakeGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_app) LLVMFuzzerInitialize(nullptr, nullptr);
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Json doc;
  try {
    doc = engine::Json::parse(text);
  } catch (const engine::JsonError&) {
    return 0;
  }
  const bool record = RoundTrip<game::IODataFrame>(doc, "IOPlayerData");
  const bool leaderboard = RoundTrip<std::vector<game::IODataRankPlayer>>(doc, "IOFRankPlayers");
  // Only texts the readers take: an unreadable one would be kept aside under a new key each time.
  if (record || leaderboard) PlayOn(text, record, leaderboard);
  return 0;
}
