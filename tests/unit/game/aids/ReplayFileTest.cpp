// The replay file: what it keeps of a run, and what it refuses to be read as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Fingerprint.h"
#include "game/aids/DriveScript.h"
#include "game/aids/ReplayFile.h"
#include "tests/support/TestApp.h"

namespace {

using engine::InputEvent;
using game::ReplayFile;

InputEvent Key(engine::Key k, bool down) { return {InputEvent::Kind::Key, static_cast<int>(k), down, {}}; }
InputEvent Cursor(float x, float y) { return {InputEvent::Kind::Cursor, 0, false, {x, y}}; }
InputEvent Finger(int finger, engine::TouchPhase phase, float x, float y) {
  InputEvent e{InputEvent::Kind::Touch, finger, phase != engine::TouchPhase::Ended, {x, y}};
  e.phase = phase;
  return e;
}
InputEvent Screen(int w, int h) {
  InputEvent e{InputEvent::Kind::Screen, 0, false, {}};
  e.width = w;
  e.height = h;
  return e;
}

// Two rounds: one played to its end with every kind of input, and one cut short.
ReplayFile TwoRounds() {
  ReplayFile f;
  f.build = "Debug build, GNU 14";
  f.settingsName = "Trap_Setting/Trap_Setting.json";
  f.settings = 0x1122334455667788u;
  f.assets = 0x8877665544332211u;
  f.seed = 42;
  f.platform = "Wechat";
  game::ReplayRound played;
  played.number = 1;
  played.mode = 1;
  played.finished = true;
  played.playerRecord = R"({"Division":3,"Coin":250})";
  played.line = "mode SingleTimer, place 2 of 6, damage 4100, kills 1, coins 400, 125.9 s";
  played.frames = 181;
  played.events = {{0, {InputEvent::Kind::ReleaseAll, 0, false, {}}},
                   {0, Screen(1280, 720)},
                   {0, Cursor(640, 360)},
                   {3, Key(engine::Key::W, true)},
                   {3, Cursor(700.5f, 12.25f)},
                   {3, Cursor(40, 700)},
                   {90, {InputEvent::Kind::Mouse, 0, true, {}}},
                   {91, {InputEvent::Kind::Mouse, 0, false, {}}},
                   {100, Finger(40000, engine::TouchPhase::Began, 100.5f, 600)},
                   {101, Finger(40000, engine::TouchPhase::Moved, 130, 580.25f)},
                   {101, Finger(3, engine::TouchPhase::Began, 1200, 650)},
                   {104, Finger(40000, engine::TouchPhase::Ended, 130, 580.25f)},
                   {120, Key(engine::Key::W, false)},
                   {180, Key(engine::Key::Escape, true)}};
  played.seconds = {
      {0xdeadbeef, {1, 2, 3, 4, 5}}, {0x01020304, {1, 9, 3}}, {0xfeedface, {1, 9, 3, 7, 7, 7, 7, 7, 7, 8}}};
  game::ReplayRound cut;
  cut.number = 2;
  cut.mode = 0;
  cut.botDrivesHuman = true;
  cut.playerRecord = "{}";
  cut.frames = 70;
  cut.seconds = {{7, {}}};
  f.rounds = {played, cut};
  return f;
}

TEST(ReplayFile, KeepsEveryRoundItsInputsAndItsSeconds) {
  const ReplayFile f = TwoRounds();
  const std::string bytes = f.Encode();
  const ReplayFile::Decoded d = ReplayFile::Decode(bytes, "run.replay");
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.file, f);
  // A second in which nothing changed costs its digest, its count and a bit per object.
  ReplayFile longer = f;
  longer.rounds[0].frames += 60;
  longer.rounds[0].seconds.push_back(longer.rounds[0].seconds.back());
  EXPECT_EQ(longer.Encode().size(), bytes.size() + 4 + 1 + 2);
}

TEST(ReplayFile, ACutOrChangedFileIsRefusedNeverRead) {
  const std::string bytes = TwoRounds().Encode();
  for (size_t size = 0; size < bytes.size(); ++size) {
    const ReplayFile::Decoded d = ReplayFile::Decode(bytes.substr(0, size), "cut.replay");
    ASSERT_NE(d.error, "") << "cut to " << size << " bytes";
    EXPECT_TRUE(d.file.rounds.empty());
  }
  for (size_t at = 0; at < bytes.size(); ++at)
    for (unsigned char flip : {0x01, 0x80}) {
      std::string changed = bytes;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      ASSERT_NE(ReplayFile::Decode(changed, "changed.replay").error, "") << "byte " << at;
    }
}

// `bytes` with a checksum that fits them again, as a file made on purpose would have.
std::string Resealed(std::string bytes) {
  std::string body = bytes.substr(0, bytes.size() - 8);
  const std::uint64_t sum = engine::Fingerprint::Of(body);
  for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>(sum >> (8 * i)));
  return body;
}

TEST(ReplayFile, RefusalsSayWhatTheFileIs) {
  const std::string bytes = TwoRounds().Encode();
  std::string otherVersion = bytes;
  otherVersion[8] = 2;
  std::string lyingCount = bytes;
  // The round count stands right before the first round's number: say there are a million.
  const size_t roundsAt = bytes.find(std::string("Wechat")) + 6;
  lyingCount.replace(roundsAt, 1, "\xc0\x84\x3d");
  std::string changed = bytes;
  changed[bytes.size() / 2] = static_cast<char>(changed[bytes.size() / 2] ^ 4);
  struct Case {
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"", "x.replay is not a replay of this game"},
      {"{\"Division\":0}", "x.replay is not a replay of this game"},
      {changed, "x.replay is damaged: its checksum does not match its bytes"},
      {bytes.substr(0, bytes.size() - 1), "x.replay is damaged: its checksum does not match"},
      {Resealed(otherVersion), "x.replay is a replay of format version 2; this game plays version 1"},
      {otherVersion, "x.replay is damaged, or a replay of format version 2"},
      {Resealed(lyingCount), "x.replay is damaged: it counts 1000000 rounds where"},
  };
  for (const Case& c : cases) {
    const std::string error = ReplayFile::Decode(c.bytes, "x.replay").error;
    EXPECT_NE(error.find(c.says), std::string::npos) << "got \"" << error << "\"";
  }
}

TEST(ReplayFile, ADriveReplaysEachRoundFromTheMenuAndRefusesWhatItCannotRead) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "two.replay").string();
  ASSERT_EQ(TwoRounds().Save(file), "");
  auto r = game::DriveScript::Parse("wait-scene FrameStart\nreplay " + file + "\nprint-record\n", "run.drive");
  ASSERT_EQ(r.error, "");
  using Kind = game::DriveStep::Kind;
  const std::vector<Kind> round = {Kind::WaitScene, Kind::ReplayBegin, Kind::Click, Kind::ReplayEnd, Kind::Click};
  std::vector<Kind> kinds;
  for (const auto& s : r.steps) kinds.push_back(s.kind);
  std::vector<Kind> expected = {Kind::WaitScene};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), round.begin(), round.end());
  expected.push_back(Kind::PrintRecord);
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(r.steps[4].round, 0u);
  EXPECT_EQ(r.steps[9].round, 1u);
  EXPECT_EQ(r.steps[4].line, 2) << "every step of it stands on the replay's line";

  ReplayFile empty = TwoRounds();
  empty.rounds.clear();
  ASSERT_EQ(empty.Save((dir.path() / "none.replay").string()), "");
  dir.Write("text.replay", "wait-scene FrameStart\n");
  const std::pair<std::string, std::string> bad[] = {
      {"replay\n", "run.drive:1: replay needs a replay file"},
      {"replay " + (dir.path() / "gone.replay").string() + "\n", "run.drive:1: cannot read the replay"},
      {"replay " + (dir.path() / "text.replay").string() + "\n", "text.replay is not a replay of this game"},
      {"replay " + (dir.path() / "none.replay").string() + "\n", "none.replay holds no rounds"},
      {"key-down X\n", "run.drive:1: key-down needs a key of the desktop controls (W A S D"},
      {"key-up\n", "key-up needs a key"},
  };
  for (const auto& [text, says] : bad) {
    const std::string error = game::DriveScript::Parse(text, "run.drive").error;
    EXPECT_NE(error.find(says), std::string::npos) << "got \"" << error << "\"";
  }
  auto keys = game::DriveScript::Parse("key-down Space\nkey-up J\n", "keys.drive");
  ASSERT_EQ(keys.error, "");
  EXPECT_EQ(keys.steps[0].kind, Kind::KeyDown);
  EXPECT_EQ(keys.steps[0].key, static_cast<int>(engine::Key::Space));
  EXPECT_EQ(keys.steps[1].kind, Kind::KeyUp);
  EXPECT_EQ(keys.steps[1].key, static_cast<int>(engine::Key::J));
}

}  // namespace
