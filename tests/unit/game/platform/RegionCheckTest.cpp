// The region lookup: empty until answered, the answer kept, a failure logged off WeChat.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/boot/BuildSettings.h"
#include "game/platform/ToolDataManager.h"
#include "tests/support/TestApp.h"

using namespace game;

namespace {
// `present` decides whether the served file exists, and `logged` whether its absence must be
// reported as an error.
struct RegionCase {
  const char* host;
  bool present;
  const char* expectCity;
  bool logged;
};

class RegionCheckTest : public ::testing::TestWithParam<RegionCase> {
 protected:
  // The settings are shared by the whole process, so the host name set here would otherwise reach
  // later tests.
  void TearDown() override { BuildSettings::SetCurrent(BuildSettings()); }
};

TEST_P(RegionCheckTest, LooksUpOnceAndKeepsTheText) {
  const RegionCase& c = GetParam();
  testing_support::TestApp app;
  testing_support::TempDir server;
  // Leaving the file out is how the lookup is made to fail.
  if (c.present) server.Write("city.txt", "广东省 深圳市");
  BuildSettings s;
  ASSERT_EQ(s.Set("PlatformType", c.host), "");
  BuildSettings::SetCurrent(s);
  engine::LogCapture log;
  auto* tool = engine::GameObject::Create("Main")->AddComponent<ToolDataManager>();
  // Set after the component is added but before the first step, so the lookup has to start no
  // earlier than that step.
  tool->CheckCityHttpPath = "file://" + (server.path() / "city.txt").string();
  app->Step();
  EXPECT_EQ(ToolDataManager::Instance()->GetCity(), "") << "nothing before the answer";
  // Gives the answer, or the failure, a few frames to arrive; the text is then read once and
  // compared.
  app->StepFrames(5);
  EXPECT_EQ(tool->GetCity(), c.expectCity);
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "region lookup failed"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Hosts, RegionCheckTest,
                         ::testing::Values(RegionCase{"Wechat", true, "广东省 深圳市", false},
                                           RegionCase{"OPPO", true, "广东省 深圳市", false},
                                           RegionCase{"Wechat", false, "", false}, RegionCase{"233", false, "", true}));
}  // namespace
