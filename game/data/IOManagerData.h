#pragma once
// The central data holder: the game settings table and the player's saved record, each made
// on first use and kept for the process.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/data/IODataFrame.h"
#include "game/data/IODataSetting.h"

namespace game {

struct IODataRound;
struct IODataRoundPlayer;

class IOManagerData {
 public:
  static constexpr const char* kPlayerDataKey = "IOPlayerData";

  IOManagerData() = delete;

  // The game settings, parsed from the downloaded settings document on first use. Throws
  // SettingsError (and logs it) when the document is missing, not JSON or malformed.
  static const IODatasetting& SettingData();
  // Entries of the settings' lists; an index past the list is a SettingsError naming it.
  static const IODataSettingRole& GetSettingRoleByIndex(int roleIndex);
  static const IODataSettingSkill& GetSettingSkillByIndex(int skillIndex);
  static const IODataSettingDayCheck& GetSettingDayCheckByIndex(int day);
  // The name of the document the settings came from, for messages.
  static const std::string& SettingDocumentName();
  // How many modes the settings have, read as SettingData reads them; 0 while there is no
  // settings document to read.
  static std::size_t ModeCount();

  // Reads a settings document; a SettingsError names `documentName` and the member at fault.
  static IODataSetting ParseSettingDocument(const std::string& text, const std::string& documentName);

  // The player's record, read from storage or made for a new player on first use. A stored
  // record that cannot be read is kept under "IOPlayerData.corrupt" and a new one starts;
  // one shorter than the settings is extended with new-player values. When storage itself
  // cannot be read, the game plays on a new player's record held in memory only, the player is
  // told once (StorageNotice), and the stored record is asked for again at each scene switch:
  // once read it takes the held record's place (the same object), and the progress made in
  // memory meanwhile is dropped rather than written over it.
  static IODataFrame& CurrentData();
  // Writes the held record, if any, under "IOPlayerData"; nothing while it is one held in
  // memory because storage could not be read.
  static void SaveData();
  // A new player's record, neither held nor written.
  static IODataFrame CreatePlayerData();
  // Replaces the held record by a new player's and writes it.
  static void ClearData();
  // Forgets the held record: the next use reads it from storage again (a replay stores the
  // record its round began with).
  static void ReloadData();

  // Drops the held settings and record (tests start each case from nothing).
  static void Reset();

  // The round being set up or played; replaced for every round, kept after it ends (the menus
  // read its mode). Empty before the first round. The round operations build on the role
  // rules and the bot names, so they are defined with the match rules (game/match/RoundSetup.cpp)
  // and their callers include the round record (game/match/round/IODataRound.h).
  static std::unique_ptr<IODataRound> RoundData;
  // Starts a new round record for mode number `mode` (phase StartCount, the mode's time), the
  // run's next round by number.
  static void SetRoundMode(int mode);
  // Fills the held round with the human (index 0) and the mode's bots, and empty bar entries.
  // The round's draws start here, from the run's seed and the round's number.
  static void RandRoundPlayer();
  // One fighter for the round: the human from the saved record, or a bot drawn at random.
  static IODataRoundPlayer CreateRoundPlayer(bool isPlayer, int team, float modeLifePercent);

 private:
  template <class T>
  static const T& SettingEntry(const std::vector<T>& list, int index, const char* member) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) FailMissingEntry(member, index, list.size());
    return list[static_cast<size_t>(index)];
  }
  [[noreturn]] static void FailMissingEntry(const char* member, int index, size_t size);
};

}  // namespace game
