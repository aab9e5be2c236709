/*
 * Checks that ParseLaunchOptions stores the file name of --screenshot in either spelling, and
 * refuses the option when the rest of the line leaves no window or no frame to capture.
 */
#include <gtest/gtest.h>

#include "game/aids/LaunchOptions.h"

namespace {

using game::ParseLaunchOptions;

TEST(ScreenshotOption, NamesTheFileAndTheFrame) {
  auto r = ParseLaunchOptions({"--screenshot", "shot.png", "--frames", "5"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.screenshotFile, "shot.png");
  EXPECT_EQ(r.options.frames, 5);
  EXPECT_EQ(ParseLaunchOptions({"--screenshot=a.png"}).options.screenshotFile, "a.png");
  EXPECT_EQ(ParseLaunchOptions({}).options.screenshotFile, "");
}

TEST(ScreenshotOption, NeedsAWindowAFileAndAFrame) {
  // --headless is tried before and after --screenshot, so the conflict has to be judged on the
  // whole line and not at the moment one of them is met. A missing value and an empty one, as in
  // "--screenshot=", give different errors.
  struct Case {
    std::vector<std::string> args;
    std::string mustSay;
  } cases[] = {
      {{"--screenshot", "s.png", "--headless"}, "--screenshot needs a window"},
      {{"--headless", "--screenshot", "s.png"}, "--screenshot needs a window"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot="}, "--screenshot needs a file"},
      {{"--screenshot", "s.png", "--frames", "0"}, "at least one frame"},
  };
  for (const Case& c : cases) {
    auto r = ParseLaunchOptions(c.args);
    EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << testing::PrintToString(c.args) << " said: " << r.error;
  }
}

TEST(ScreenshotOption, IsInTheUsage) {
  EXPECT_NE(game::LaunchUsage("arena").find("--screenshot FILE"), std::string::npos);
}

}  // namespace
