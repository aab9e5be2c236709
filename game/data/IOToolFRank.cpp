#include "game/data/IOToolFRank.h"

#include <algorithm>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"
#include "game/data/StoredText.h"

namespace game {

std::optional<std::vector<IODataRankPlayer>> IOToolFRank::rankPlayers;
bool IOToolFRank::rankUnread = false;

std::vector<IODataRankPlayer> IOToolFRank::RankPlayers() {
  if (!rankPlayers || rankUnread) LoadRank();
  return PushPlayer();
}

std::vector<IODataRankPlayer> IOToolFRank::Generate() {
  std::vector<std::string>& names = Shuffle(StrNames());
  if (names.size() < static_cast<size_t>(kPlayerCount)) {
    std::string message =
        engine::Str("Text/FName holds ", names.size(), " names; the leaderboard needs ", kPlayerCount);
    engine::Log::Error(message);
    throw std::runtime_error(message);
  }
  const int roleCount = static_cast<int>(IOManagerData::SettingData().RoleSetting.size());
  std::vector<IODataRankPlayer> players;
  for (int i = 0; i < kPlayerCount; ++i) {
    IODataRankPlayer p;
    p.playerName = names[static_cast<size_t>(i)];
    p.roleIndex = engine::Random::Range(0, roleCount);
    p.div = engine::Random::Range(15, 35);
    players.push_back(std::move(p));
  }
  return players;
}

const std::vector<IODataRankPlayer>& IOToolFRank::LoadRank() {
  rankPlayers.emplace();
  const std::optional<std::string> text = RequirePrefs().TryGetString(kRankKey);
  // Storage out of reach: the fifty are made for now and not stored over the stored ones,
  // which the next use asks for again.
  rankUnread = !text;
  if (rankUnread) {
    *rankPlayers = Generate();
    return *rankPlayers;
  }
  bool read = false;
  if (!text->empty()) {
    try {
      *rankPlayers = engine::FromJson<std::vector<IODataRankPlayer>>(engine::Json::parse(*text), kRankKey);
      read = true;
    } catch (const engine::JsonError& e) {
      KeepUnreadableStoredText(kRankKey, *text, std::string("not JSON: ") + e.what());
    } catch (const engine::JsonFieldError& e) {
      KeepUnreadableStoredText(kRankKey, *text, e.what());
    }
  }
  if (read) {
    // Points a damaged or edited text left outside a record's range are brought back first,
    // so that the drift cannot run past an int's end.
    for (IODataRankPlayer& p : *rankPlayers)
      p.div = std::max(0, std::clamp(p.div, 0, IODataFrame::kMostCount) +
                              kDrift[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kDrift.size())))]);
  } else {
    *rankPlayers = Generate();
  }
  SaveRank();
  return *rankPlayers;
}

std::vector<IODataRankPlayer> IOToolFRank::PushPlayer() {
  const IODataFrame& d = IOManagerData::CurrentData();
  std::vector<IODataRankPlayer> list;
  list.push_back(IODataRankPlayer{d.CurrentRoleIndex(), d.Division(), kSelfName});
  if (rankPlayers) list.insert(list.end(), rankPlayers->begin(), rankPlayers->end());
  std::stable_sort(list.begin(), list.end(),
                   [](const IODataRankPlayer& a, const IODataRankPlayer& b) { return a.div > b.div; });
  return list;
}

void IOToolFRank::SaveRank() {
  if (rankPlayers && !rankUnread) RequirePrefs().SetString(kRankKey, engine::ToJson(*rankPlayers).dump());
}

void IOToolFRank::ClearRank() { RequirePrefs().SetString(kRankKey, ""); }

void IOToolFRank::Reset() {
  rankPlayers.reset();
  rankUnread = false;
}

ARENA_PROCESS_RESET("the leaderboard") { IOToolFRank::Reset(); }

}  // namespace game
