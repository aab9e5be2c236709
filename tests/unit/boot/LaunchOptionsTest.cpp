/*
 * Feeds argument lists to ParseLaunchOptions and checks its two outcomes: filled-in options with
 * an empty error text, or an error text that points at the bad argument.
 */
#include <gtest/gtest.h>

#include "game/boot/LaunchOptions.h"

namespace {

using game::ParseLaunchOptions;

TEST(LaunchOptions, ReadsEveryOption) {
  // The seed comes joined with "=" and the other values as separate arguments, so both spellings
  // are covered by one call.
  auto r = ParseLaunchOptions({"--headless", "--frames", "120", "--seed=42", "--assets", "/tmp/a", "--data-dir", "/tmp/d",
                               "--log-file", "/tmp/l.txt"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.assetsDir, "/tmp/a");
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.logFile, "/tmp/l.txt");
  EXPECT_FALSE(r.options.help);
}

TEST(LaunchOptions, DefaultsRunWindowedWithoutEnd) {
  auto r = ParseLaunchOptions({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  // A count of -1 can't be typed, since "--frames -1" is refused below, so it can stand for "no
  // count given".
  EXPECT_EQ(r.options.frames, -1);
  EXPECT_FALSE(r.options.seed.has_value());
}

TEST(LaunchOptions, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string mustSay;
  };
  const Case cases[] = {
      {{"--fly"}, "unknown option \"--fly\""},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "\"ten\""},
      {{"--frames", "-1"}, "at least 0"},
      {{"--frames", "12x"}, "\"12x\""},
      {{"--seed", "-5"}, "--seed"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--assets", ""}, "--assets needs a folder"},
      {{"--headless=yes"}, "unknown option"},
      {{"headless"}, "unknown option"},
  };
  for (const Case& c : cases) {
    auto r = ParseLaunchOptions(c.args);
    // Only a fragment is searched for, so the rest of the message may be reworded freely.
    EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << "got \"" << r.error << "\" for " << c.args[0];
  }
}

}  // namespace
