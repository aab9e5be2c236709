#pragma once
// A replay: every round of one run, as a player can send it in a file. It says what the rounds
// were played with (the format, the build, fingerprints of the settings document and of the
// assets, the run's seed and host) and, for each round, what is needed to play it again: its
// number and mode, who drove the human's fighter, the player's record as the round began and
// every input the game read, frame by frame (the screen's size and what was held as the round
// began come first). Once a second of each round it
// also holds a digest of the arena's combat objects, so that a replay that parts from the
// recorded round says when and where.
//
// The file is binary and compact: the inputs are the changes the window reported, the digests
// only what changed since the second before. It ends in a fingerprint of all that comes
// before it, so a damaged or cut file is refused, never played.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Input.h"

namespace game {

// The state of the arena's combat objects at one second of a round.
struct ArenaSecond {
  // Of every object's state together.
  std::uint32_t whole = 0;
  // One short mark of each object's state, in the arena's own order (fighters, NPCs, items).
  std::vector<std::uint16_t> marks;
  bool operator==(const ArenaSecond&) const = default;
};

// An input the game read at the start of a round's frame (counted from 0).
struct TapeEvent {
  std::uint32_t frame = 0;
  engine::InputEvent event;
  bool operator==(const TapeEvent&) const = default;
};

struct ReplayRound {
  int number = 0;  // in the run; with the seed it decides the round's draws
  int mode = 0;
  bool botDrivesHuman = false;  // --autoplay: the bot brain fought in the player's place
  // The round reached its end screen; an unfinished one ends where the recording stopped.
  bool finished = false;
  // The player's record as the round began, as the game stores it.
  std::string playerRecord;
  // The round's line (RoundLine), empty when unfinished.
  std::string line;
  // Frames from the round's start to its end screen (or to where the recording stopped).
  std::uint32_t frames = 0;
  std::vector<TapeEvent> events;
  // Second s (from 1) is taken at the start of frame 60·s.
  std::vector<ArenaSecond> seconds;
  bool operator==(const ReplayRound&) const = default;
};

struct ReplayFile {
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::string_view kMagic = "ARENARPL";
  // Frames to a second of the digests (the game runs at 60 frames a second).
  static constexpr std::uint32_t kFramesPerSecond = 60;
  // The largest replay read: hours of rounds.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  std::uint16_t version = kVersion;
  // The game that recorded it, for messages (a release, a debug or a sanitizer build play the
  // same rounds).
  std::string build;
  std::string settingsName;
  std::uint64_t settings = 0;  // fingerprint of the settings document's text
  std::uint64_t assets = 0;    // fingerprint of the assets folder
  std::uint64_t seed = 0;
  std::string platform;
  std::vector<ReplayRound> rounds;
  bool operator==(const ReplayFile&) const = default;

  std::string Encode() const;

  struct Decoded;
  static Decoded Decode(std::string_view bytes, const std::string& name);
  static Decoded Load(const std::string& path);
  // Writes the file whole or not at all (a new file moved into place); the error text, or "".
  std::string Save(const std::string& path) const;
};

struct ReplayFile::Decoded {
  ReplayFile file;
  // Empty when the bytes are a replay this game plays; else names the file and the fault.
  std::string error;
};

// The fingerprint of an assets folder: every file's path below it and its bytes.
std::uint64_t AssetsFingerprint(const std::string& folder);

}  // namespace game
