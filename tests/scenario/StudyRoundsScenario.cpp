// Rounds of a balance study, played for real on the arena by the study's runner: a round is
// its seed's and its case's alone, whatever the runner played before it, and it reports every
// fighter's part the way the settlement placed them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "StudyRunner.h"
#include "engine/json/Json.h"

namespace {

// The reference document with two short modes: a 20 s timed round and a last-standing round
// at a tenth of the life, so that each round is over in seconds of play.
std::string ShortRoundsDocument() {
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/server/Trap_Setting/Trap_Setting.json");
  std::stringstream ss;
  ss << in.rdbuf();
  engine::Json doc = engine::Json::parse(ss.str());
  doc["GameSetting"]["ModeSetting"] =
      engine::Json::array({{{"value", 20}, {"type", 1}, {"playerCount", 6}, {"lifePercent", 1.0}},
                           {{"value", 0}, {"type", 0}, {"playerCount", 4}, {"lifePercent", 0.1}}});
  return doc.dump();
}

class StudyRounds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("arena-study-test-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

TEST_F(StudyRounds, ARoundIsItsSeedsAndCasesAloneWhateverWasPlayedBeforeIt) {
  sim::StudyRunner runner(std::string(ARENA_SOURCE_DIR) + "/assets", dir_.string());
  const std::string doc = ShortRoundsDocument();
  const sim::StudyCase timed{0, 3, 2, 4}, lastStanding{1, 5, 0, 0};
  // The same round first in its application, after two others in the same one, and after
  // another document's.
  const sim::SimulatedRound first = runner.Play(doc, timed, 41, 600, sim::StudyDocument::Candidate);
  runner.Play(doc, lastStanding, 42, 600, sim::StudyDocument::Candidate);
  EXPECT_EQ(runner.Play(doc, timed, 41, 600, sim::StudyDocument::Candidate), first);
  engine::Json slower = engine::Json::parse(doc);
  slower["GameSetting"]["ReliveTimeSetting"] = 9.0;
  const sim::SimulatedRound other = runner.Play(slower.dump(), lastStanding, 7, 600, sim::StudyDocument::Baseline);
  EXPECT_EQ(runner.Play(doc, timed, 41, 600, sim::StudyDocument::Candidate), first);

  EXPECT_EQ(first.end, sim::RoundEnd::Time);
  EXPECT_NEAR(first.seconds, 20, 0.05);
  ASSERT_EQ(first.fighters.size(), 6u);
  EXPECT_EQ(first.fighters[0].role, 3);
  EXPECT_EQ(first.fighters[0].level, 2);
  // The settlement's order: damage dealt, highest first.
  std::vector<int> places;
  for (const sim::FighterOutcome& f : first.fighters) places.push_back(f.place);
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  for (const sim::FighterOutcome& a : first.fighters)
    for (const sim::FighterOutcome& b : first.fighters)
      if (a.place < b.place) EXPECT_GE(a.damage, b.damage);
  // Division 4's bot levels are drawn from its weights: every bot has one of its levels.
  for (const sim::FighterOutcome& f : first.fighters) EXPECT_GE(f.aiLevel, 0);

  EXPECT_EQ(other.document, sim::StudyDocument::Baseline);
  ASSERT_EQ(other.fighters.size(), 4u);
  // Those who fell, fell once and for good; the round ended at the player's seat's fall or
  // with one fighter left.
  int standing = 0;
  for (const sim::FighterOutcome& f : other.fighters) {
    EXPECT_LE(f.deaths, 1);
    standing += f.deaths == 0;
  }
  if (other.end == sim::RoundEnd::PlayerFell)
    EXPECT_EQ(other.fighters[0].deaths, 1);
  else
    EXPECT_EQ(other.end, sim::RoundEnd::LastStanding);
  if (other.end == sim::RoundEnd::LastStanding) EXPECT_EQ(standing, 1);
}

}  // namespace
