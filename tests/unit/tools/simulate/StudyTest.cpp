// The balance study's own arithmetic and files: its CSV read back as written, refused with the
// line and the column at fault; its intervals against worked values; its summary and report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoundCsv.h"
#include "StudyReport.h"
#include "StudySummary.h"

namespace {

using sim::FighterOutcome;
using sim::RoundEnd;
using sim::SimulatedRound;
using sim::StudyDocument;

SimulatedRound Round(std::uint64_t seed, int mode, std::vector<FighterOutcome> fighters, double seconds = 60,
                     StudyDocument doc = StudyDocument::Candidate) {
  SimulatedRound r;
  r.document = doc;
  r.seed = seed;
  r.mode = mode;
  r.modeType = mode;
  r.division = 2;
  r.seconds = seconds;
  r.end = RoundEnd::LastStanding;
  r.coins = 450;
  r.fighters = std::move(fighters);
  return r;
}

TEST(StudyCsvTest, RowsReadBackAsTheyWereWrittenWhateverTheirSeats) {
  const std::vector<SimulatedRound> rounds = {
      Round(1, 0,
            {{0, 1, 2, 0, 1, 900, 2, 0},
             {1, 0, 0, 0, 2, 10, 0, 1},
             {2, 4, 1, 1, 3, 0, 0, 1},
             {3, 2, 2, 1, 4, 0, 0, 0},
             {4, 3, 0, 1, 5, 0, 0, 0},
             {5, 0, 1, 1, 6, 0, 0, 2}}),
      Round(18446744073709551615ull, 2, {{7, 4, 2, 0, 2, 5, 0, 0}, {6, 0, 0, 1, 1, 60, 1, 0}}, 0.02,
            StudyDocument::Baseline),
  };
  std::string csv = sim::RoundCsvHeader();
  for (const SimulatedRound& r : rounds) csv += sim::RoundCsvRow(r);
  std::vector<SimulatedRound> back;
  std::string fault;
  ASSERT_TRUE(sim::ReadRoundCsv(csv, "rounds.csv", back, fault)) << fault;
  EXPECT_EQ(back, rounds);
}

TEST(StudyCsvTest, AFaultyTableNamesTheLineAndColumnAndAddsNothing) {
  const std::string header = sim::RoundCsvHeader();
  const std::string good = sim::RoundCsvRow(Round(3, 1, {{0, 0, 0, 0, 1, 5, 0, 0}, {1, 0, 0, 0, 2, 4, 0, 0}}));
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string row = good;
    row.replace(row.find(from), from.size(), to);
    return row;
  };
  struct Case {
    std::string text, fault;
  } cases[] = {
      {"", "a.csv is empty"},
      {"seed,mode\n" + good, "a.csv line 1: not a round table"},
      {header + good + "candidate,1,2\n", "a.csv line 3: 3 columns, not 56"},
      {header + replaced("candidate,3", "candidate,x3"), "a.csv line 2: column seed holds \"x3\", not a number"},
      {header + replaced("last-standing", "sudden-death"), "column end holds \"sudden-death\""},
      {header + replaced("candidate", "other"), "column document holds \"other\""},
      {header + replaced(",,,,,,,,\n", ",,,,,,,,1\n"), "column f5_deaths is filled after an empty seat"},
      {header + replaced("0,0,0,0,1,5", "0,0,0,0,9,5"), "column f0_place is not a place of 1 to 6"},
  };
  for (const Case& c : cases) {
    std::vector<SimulatedRound> out(1);
    std::string fault;
    EXPECT_FALSE(sim::ReadRoundCsv(c.text, "a.csv", out, fault)) << c.text;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_EQ(out.size(), 1u);
  }
}

TEST(StudySummaryTest, IntervalsMatchWorkedValues) {
  // Wilson's interval for 0 of 10 and 5 of 10.
  sim::Estimate none = sim::Proportion(0, 10), half = sim::Proportion(5, 10);
  EXPECT_DOUBLE_EQ(none.low, 0);
  EXPECT_NEAR(none.high, 0.2775, 1e-4);
  EXPECT_NEAR(half.low, 0.2366, 1e-4);
  EXPECT_NEAR(half.high, 0.7634, 1e-4);
  // 1 to 10: mean 5.5, standard error 0.9574, t(9) = 2.262.
  sim::MeanOf mean;
  for (int i = 1; i <= 10; ++i) mean.Add(i);
  const sim::Estimate m = mean.Get();
  EXPECT_DOUBLE_EQ(m.value, 5.5);
  EXPECT_NEAR(m.low, 5.5 - 2.262 * 0.95743, 1e-3);
  EXPECT_NEAR(m.high, 5.5 + 2.262 * 0.95743, 1e-3);
  // One observation has no interval; nothing is told from it.
  sim::MeanOf one;
  one.Add(3);
  EXPECT_EQ(one.Get().se, 0);
  EXPECT_FALSE(sim::Compare(one.Get(), m).significant);
}

TEST(StudySummaryTest, FiguresArePerRoleModeAndDivisionOfOneDocument) {
  const std::vector<SimulatedRound> rounds = {
      // Role 0 wins both 60 s rounds of mode 0 with 600 damage: 600 a minute.
      Round(1, 0, {{0, 0, 0, 0, 1, 600, 3, 0}, {1, 2, 0, 0, 2, 0, 0, 1}}),
      Round(2, 0, {{0, 0, 0, 0, 1, 600, 1, 0}, {1, 2, 0, 0, 2, 0, 0, 1}}),
      // A 120 s round of mode 1 that role 1 wins.
      Round(3, 1, {{0, 1, 0, 0, 2, 0, 0, 0}, {1, 2, 0, 0, 1, 240, 2, 0}}, 120),
      // The baseline's rounds are not the candidate's.
      Round(1, 0, {{0, 0, 0, 0, 2, 0, 0, 0}, {1, 2, 0, 0, 1, 60, 0, 0}}, 60, StudyDocument::Baseline),
  };
  const sim::StudySummary s = sim::Summarise(rounds, StudyDocument::Candidate);
  EXPECT_EQ(s.rounds, 3);
  EXPECT_DOUBLE_EQ(s.meanWinRate, 0.5);
  EXPECT_NEAR(s.byRole.at(0).winRate.value, 2.0 / 3, 1e-12);
  EXPECT_DOUBLE_EQ(s.byRoleMode.at({0, 0}).damagePerMinute.value, 600);
  EXPECT_DOUBLE_EQ(s.byRoleLevel.at({0, 1}).winRate.value, 0);
  EXPECT_DOUBLE_EQ(s.byRole.at(1).killsPerMinute.value, (0 + 0 + 1.0) / 3);
  EXPECT_DOUBLE_EQ(s.byMode.at(1).seconds.value, 120);
  EXPECT_EQ(s.byMode.at(0).ends.at(RoundEnd::LastStanding), 2);
  EXPECT_DOUBLE_EQ(s.byDivision.at(2).coinsPerRound.value, 450);
  EXPECT_EQ(sim::Summarise(rounds, StudyDocument::Baseline).rounds, 1);
}

// Forty rounds of two fighters in which role 0 wins `wins` times.
std::vector<SimulatedRound> Duels(int wins, StudyDocument doc) {
  std::vector<SimulatedRound> rounds;
  for (int i = 0; i < 40; ++i) {
    const bool first = i < wins;
    rounds.push_back(Round(
        static_cast<std::uint64_t>(i), 0,
        {{0, 0, 0, 0, first ? 1 : 2, first ? 500 : 100, 0, 0}, {1, 0, 0, 0, first ? 2 : 1, first ? 100 : 500, 0, 0}},
        60, doc));
  }
  return rounds;
}

TEST(StudyReportTest, AStrongRoleIsNamedAndAChangeBeyondChanceMarked) {
  std::vector<SimulatedRound> rounds = Duels(36, StudyDocument::Candidate);
  for (SimulatedRound& r : Duels(20, StudyDocument::Baseline)) rounds.push_back(r);
  const sim::StudySummary candidate = sim::Summarise(rounds, StudyDocument::Candidate);
  const sim::StudySummary baseline = sim::Summarise(rounds, StudyDocument::Baseline);
  const sim::FigureChanges change = sim::Compare(candidate.byRole.at(0), baseline.byRole.at(0));
  EXPECT_TRUE(change.winRate.significant);
  EXPECT_NEAR(change.winRate.delta.value, 0.4, 1e-12);
  // Forty rounds alike on both sides tell nothing apart.
  EXPECT_FALSE(sim::Compare(baseline.byRole.at(0), baseline.byRole.at(0)).winRate.significant);

  const sim::StudyLabels labels{"a <b>study</b>", {"苍狼", "A&B"}, {"0 SingleChiken"}, {"青铜"}};
  const std::string html = sim::StudyReportHtml(labels, candidate, &baseline);
  EXPECT_NE(html.find("苍狼 wins 90.0 % of its rounds, above 1.5 times the mean"), std::string::npos);
  EXPECT_NE(html.find("A&amp;B"), std::string::npos);
  EXPECT_NE(html.find("a &lt;b&gt;study&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(html.find("+40.0"), std::string::npos);
  // Every figure of the stronger role is marked stronger, its lower place too; the other's weaker.
  auto row = [&](const std::string& name) {
    const size_t at = html.rfind("<tr><th>" + name + "</th><td>");  // in the last comparison
    return at == std::string::npos ? std::string() : html.substr(at, html.find("</tr>", at) - at);
  };
  EXPECT_NE(row("苍狼").find("class='sig up'"), std::string::npos);
  EXPECT_EQ(row("苍狼").find("class='sig down'"), std::string::npos) << row("苍狼");
  EXPECT_EQ(row("A&amp;B").find("class='sig up'"), std::string::npos) << row("A&amp;B");
  // It opens without a network: nothing is fetched from anywhere.
  for (const char* fetch : {"src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  const std::string text = sim::StudySummaryText(labels, candidate, &baseline);
  EXPECT_NE(text.find("苍狼 wins above 1.5 times the mean win rate"), std::string::npos);
  EXPECT_NE(text.find("significant"), std::string::npos);
}

}  // namespace
