#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "game/platform/FakeQuickGameStorage.h"
#include "tests/support/GameDataTest.h"

namespace {

using game::PlayerPrefsManager;

class StorageFacade : public testing_support::GameDataTest {
 protected:
  StorageFacade() : host(std::make_shared<game::FakeQuickGameStorage>()) { prefs_->SetQuickGameStorage(host); }
  std::shared_ptr<game::FakeQuickGameStorage> host;
};

const char* const kAllHosts[] = {"Wechat", "OPPO", "VIVO", "QQ", "233", "Steam"};

TEST_F(StorageFacade, FreshInstallReadsNeverWrittenOnEveryHost) {
  for (const char* platform : kAllHosts) {
    frame_->PlatformType = platform;
    EXPECT_EQ(prefs_->GetData("isOpenVib"), -99) << platform;
    EXPECT_EQ(prefs_->GetString("IOPlayerData"), "") << platform;
  }
}

TEST_F(StorageFacade, EachHostWritesWhereItsTableSays) {
  enum Where { Engine, Host, Nowhere };
  struct Case {
    const char* platform;
    Where where;
  };
  const Case cases[] = {{"Wechat", Engine}, {"QQ", Engine},     {"233", Engine},    {"OPPO", Host},
                        {"VIVO", Host},     {"Steam", Nowhere}, {"wechat", Nowhere}};
  for (const Case& c : cases) {
    store().DeleteAll();
    host->ints.clear();
    host->strings.clear();
    frame_->PlatformType = c.platform;
    prefs_->SetData("isOpenVib", 1);
    prefs_->SetString("IOFRankPlayers", "[]");
    EXPECT_EQ(store().HasKey("isOpenVib"), c.where == Engine) << c.platform;
    EXPECT_EQ(store().HasKey("IOFRankPlayers"), c.where == Engine) << c.platform;
    EXPECT_EQ(host->ints.count("isOpenVib"), c.where == Host ? 1u : 0u) << c.platform;
    EXPECT_EQ(host->strings.count("IOFRankPlayers"), c.where == Host ? 1u : 0u) << c.platform;
    EXPECT_EQ(prefs_->GetData("isOpenVib"), c.where == Nowhere ? -99 : 1) << c.platform;
    EXPECT_EQ(prefs_->GetString("IOFRankPlayers"), c.where == Nowhere ? "" : "[]") << c.platform;
  }
}

TEST_F(StorageFacade, UnknownHostStillReadsTheEngineStore) {
  store().SetInt("isNoMorePrivateQue", 1);
  store().SetString("IOPlayerData", "{}");
  frame_->PlatformType = "Steam";
  EXPECT_EQ(prefs_->GetData("isNoMorePrivateQue"), 1);
  EXPECT_EQ(prefs_->GetString("IOPlayerData"), "{}");
}

TEST_F(StorageFacade, QuickGameHostWithoutItsStorageSaysSoOnce) {
  prefs_->SetQuickGameStorage(nullptr);
  frame_->PlatformType = "OPPO";
  engine::LogCapture log;
  prefs_->SetData("isOpenVib", 1);
  EXPECT_EQ(prefs_->GetData("isOpenVib"), -99);
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_FALSE(store().HasKey("isOpenVib"));
}

TEST_F(StorageFacade, TheSavedRecordFollowsTheHost) {
  frame_->PlatformType = "VIVO";
  game::IOManagerData::CurrentData().SetCoin(70);
  EXPECT_NE(host->strings.at("IOPlayerData").find("\"Coin\":70"), std::string::npos);
  EXPECT_FALSE(store().HasKey("IOPlayerData"));
}

}  // namespace
