#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/aids/LaunchOptions.h"
#include "tests/support/TestApp.h"

namespace {

using game::ParseLaunchOptions;

TEST(LaunchOptions, ReadsEveryOption) {
  auto r = ParseLaunchOptions({"--headless", "--frames", "120", "--seed=42", "--assets", "/tmp/a", "--data-dir",
                               "/tmp/d", "--log-file", "/tmp/l.txt"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.assetsDir, "/tmp/a");
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.logFile, "/tmp/l.txt");
  EXPECT_FALSE(r.options.help);
}

TEST(LaunchOptions, AutoplayTakesANumberOfRoundsAndNoDrive) {
  auto r = ParseLaunchOptions({"--headless", "--autoplay", "3"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.autoplay, 3);
  EXPECT_EQ(ParseLaunchOptions({}).options.autoplay, 0);
  for (const char* bad : {"0", "-2", "two", ""})
    EXPECT_NE(ParseLaunchOptions({"--autoplay", bad}).error.find("--autoplay needs a number of rounds"),
              std::string::npos)
        << bad;
  testing_support::TempDir dir;
  dir.Write("a.drive", "wait-frames 1\n");
  EXPECT_EQ(ParseLaunchOptions({"--autoplay", "1", "--drive", (dir.path() / "a.drive").string()}).error,
            "--autoplay, --drive and --replay each play the game: give one");
  EXPECT_NE(game::LaunchUsage("arena").find("--autoplay N"), std::string::npos);
}

TEST(LaunchOptions, DefaultsRunWindowedWithoutEnd) {
  auto r = ParseLaunchOptions({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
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
    EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << "got \"" << r.error << "\" for " << c.args[0];
  }
}

}  // namespace

namespace {

TEST(LaunchOptions, BuildSettingsFromFlagsOverAFile) {
  testing_support::TempDir dir;
  dir.Write("build.json",
            R"({"PlatformType": "OPPO", "wxid": "fromfile", "LoadLuaNames": ["UIStartPanel", "UIEndPanel"]})");
  std::string file = (dir.path() / "build.json").string();
  auto r = ParseLaunchOptions(
      {"--platform", "VIVO", "--config", file, "--set", "GameType=Arena", "--server", "http://127.0.0.1:8080/"});
  ASSERT_EQ(r.error, "");
  const game::BuildSettings& s = r.options.settings;
  EXPECT_EQ(s.PlatformType(), "VIVO") << "the command line wins over the file, wherever --config stands";
  EXPECT_EQ(s.wxid(), "fromfile");
  EXPECT_EQ(s.GameType(), "Arena");
  EXPECT_EQ(s.ServerPath(), "http://127.0.0.1:8080/");
  EXPECT_EQ(s.LoadLuaNames(), (std::vector<std::string>{"UIStartPanel", "UIEndPanel"}));
}

TEST(LaunchOptions, DefaultBuildSettings) {
  game::BuildSettings s;
  EXPECT_EQ(s.PlatformType(), "Wechat");
  EXPECT_EQ(s.ServerPath(), "");
  EXPECT_TRUE(s.LoadLuaNames().empty());
}

TEST(LaunchOptions, BadSettingsSayWhatIsWrong) {
  testing_support::TempDir dir;
  dir.Write("notjson.json", "{ PlatformType: OPPO");
  dir.Write("number.json", R"({"wxid": 5})");
  dir.Write("unknown.json", R"({"Colour": "red"})");
  dir.Write("huge.json", "{\"wxid\": \"" + std::string(std::size_t{1} << 20, 'w') + "\"}");
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string mustSay;
  };
  const Case cases[] = {
      {{"--platform", "wechat"}, "PlatformType must be Wechat, OPPO, VIVO, QQ or 233"},
      {{"--server", "127.0.0.1/"}, "ServerPath must be"},
      {{"--server", "http://host/path"}, "ending in \"/\""},
      {{"--set", "Colour=red"}, "unknown setting \"Colour\""},
      {{"--set", "novalue"}, "--set needs NAME=VALUE"},
      {{"--set", "LoadLuaNames=a,../b"}, "LoadLuaNames must be script names"},
      {{"--config", (dir.path() / "missing.json").string()}, "missing.json: cannot be read"},
      {{"--config", (dir.path() / "notjson.json").string()}, "notjson.json: not valid JSON"},
      {{"--config", (dir.path() / "number.json").string()}, "\"wxid\" must be a string"},
      {{"--config", (dir.path() / "unknown.json").string()}, "unknown.json: unknown setting \"Colour\""},
      {{"--debug", "GodMode"}, "--debug takes EditorJsonFormat, GMNextDay or FightFigures"},
      // Files named on the command line are read only when plain and small: /dev/zero never
      // ends, a pipe without a writer never answers, a folder has no text.
      {{"--config", "/dev/zero"}, "/dev/zero: cannot be read: not a plain file"},
      {{"--config", (dir.path() / "pipe").string()}, "pipe: cannot be read: not a plain file"},
      {{"--config", dir.path().string()}, ": cannot be read: a folder"},
      {{"--config", (dir.path() / "huge.json").string()}, "huge.json: cannot be read: larger than 1048576 bytes"},
      {{"--drive", "/dev/zero"}, "cannot read the drive file /dev/zero: cannot be read: not a plain file"},
      {{"--drive", (dir.path() / "pipe").string()}, "pipe: cannot be read: not a plain file"},
      {{"--drive", (dir.path() / "huge.json").string()}, "huge.json: cannot be read: larger than 1048576 bytes"},
      {{"--drive", (dir.path() / "missing.drive").string()}, "missing.drive: cannot be read (No such file"},
  };
  for (const Case& c : cases) {
    auto r = ParseLaunchOptions(c.args);
    EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << "got \"" << r.error << "\" for " << c.args[1];
  }
  auto ok = ParseLaunchOptions({"--debug", "EditorJsonFormat", "--debug", "GMNextDay"});
  EXPECT_EQ(ok.options.debugAids, (std::vector<std::string>{"EditorJsonFormat", "GMNextDay"}));
}

}  // namespace
