#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/boot/GameSceneManager.h"
#include "game/platform/FakeQuickGameStorage.h"
#include "game/platform/StorageNotice.h"
#include "game/platform/quickgame/UIbtnVib.h"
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

// A quick-game host's storage whose reads fail while `unreadable`, as a busy one may.
class UnreadableHostStorage : public game::FakeQuickGameStorage {
 public:
  bool unreadable = false;
  int GetInt(const std::string& key, int defaultValue) override {
    if (unreadable) throw std::runtime_error("the host's storage cannot be read now");
    return FakeQuickGameStorage::GetInt(key, defaultValue);
  }
};

// The vibration switch turns vibration on where the key was never written, but a read that
// fails is not that: the player's "off" stays stored.
TEST_F(StorageFacade, TheVibrationSwitchKeepsAChoiceItCannotRead) {
  frame_->PlatformType = "OPPO";
  auto storage = std::make_shared<UnreadableHostStorage>();
  prefs_->SetQuickGameStorage(storage);
  storage->ints["isOpenVib"] = 0;
  storage->unreadable = true;
  engine::LogCapture log;
  engine::GameObject* off = engine::GameObject::Create("btnVib");
  off->AddComponent<engine::Image>();
  off->AddComponent<game::UIbtnVib>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read now"));
  EXPECT_EQ(storage->ints.at("isOpenVib"), 0);

  storage->unreadable = false;
  storage->ints.erase("isOpenVib");
  engine::GameObject* fresh = engine::GameObject::Create("btnVib");
  fresh->AddComponent<engine::Image>();
  fresh->AddComponent<game::UIbtnVib>();
  EXPECT_EQ(storage->ints.at("isOpenVib"), 1);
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

// Another program holding the store's write lock: writes are held and reads give them; for a
// second the store is not asked again (a store that keeps refusing costs no wait on each save),
// then every held value goes in on a frame with no new write needed. A fault that repeats is
// logged once.
TEST_F(StorageFacade, WritesTheStoreRefusesAreHeldAndWrittenASecondLater) {
  store().SetString("IOPlayerData", "old");
  store().SetBusyTimeout(std::chrono::milliseconds(0));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store().file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::LogCapture log;
  prefs_->SetString("IOPlayerData", "round one");
  prefs_->SetData("isOpenVib", 1);
  prefs_->SetString("IOPlayerData", "round two");
  EXPECT_EQ(prefs_->heldCount(), 2u);
  EXPECT_EQ(prefs_->GetString("IOPlayerData"), "round two");
  EXPECT_EQ(prefs_->GetData("isOpenVib"), 1);
  EXPECT_EQ(prefs_->GetData("IOPlayerData"), -99) << "a held string is no integer";
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "database is locked"));
  EXPECT_EQ(store().GetString("IOPlayerData"), "old");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  prefs_->SetData("isNoMorePrivateQue", 1);
  app_->StepFrames(50);
  EXPECT_EQ(prefs_->heldCount(), 3u) << "the store was asked again within the second";
  EXPECT_FALSE(store().HasKey("isNoMorePrivateQue"));
  app_->StepFrames(20);
  EXPECT_EQ(prefs_->heldCount(), 0u);
  EXPECT_EQ(store().GetString("IOPlayerData"), "round two");
  EXPECT_EQ(store().GetInt("isOpenVib", -99), 1);
  EXPECT_EQ(store().GetInt("isNoMorePrivateQue", -99), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "the store takes writes again"));
}

// The round's settlement rewrites the saved record: with the store locked it neither throws nor
// loses the coins, and the record lands when the game quits.
TEST_F(StorageFacade, ASettledRecordTheStoreRefusesIsWrittenAtQuit) {
  game::IOManagerData::CurrentData().SetCoin(10);
  store().SetBusyTimeout(std::chrono::milliseconds(0));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store().file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    engine::LogCapture log;
    EXPECT_NO_THROW(game::IOManagerData::CurrentData().SetCoin(510));
    EXPECT_EQ(game::IOManagerData::CurrentData().Coin(), 510);
    EXPECT_NE(prefs_->GetString("IOPlayerData").find("\"Coin\":510"), std::string::npos);
    EXPECT_FALSE(log.Messages(engine::LogLevel::Error).empty());
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  app_->Shutdown();
  EXPECT_NE(Stored("IOPlayerData").find("\"Coin\":510"), std::string::npos);
}

TEST(StorageFacadeWithoutAStore, HoldsEveryValueAndSaysSoAtQuit) {
  testing_support::TempDir dir;
  dir.Write("taken", "a file where the data folder should be");
  engine::ApplicationConfig cfg;
  cfg.assetsDir = dir.path().string();
  cfg.dataDir = (dir.path() / "taken").string();
  engine::LogCapture log;
  {
    engine::Application app(cfg);
    engine::GameObject* main = engine::GameObject::Create("Main");
    main->AddComponent<game::FrameInit>();
    auto* prefs = main->AddComponent<game::PlayerPrefsManager>();
    EXPECT_EQ(prefs->GetString("IOPlayerData"), "");
    prefs->SetString("IOPlayerData", "{}");
    prefs->SetData("isOpenVib", 1);
    EXPECT_EQ(prefs->GetString("IOPlayerData"), "{}");
    EXPECT_EQ(prefs->GetData("isOpenVib"), 1);
    EXPECT_EQ(prefs->heldCount(), 2u);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u) << "one fault, said once";
    app.Shutdown();
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot make the data folder"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the game quits with 2 value(s) the store did not take"));
}

// A damaged store found at the first read is moved aside; the game starts a fresh record and the
// message pop-up tells the player once.
TEST_F(StorageFacade, ADamagedStoreIsSetAsideAndThePlayerToldOnce) {
  app_.dir().Write("prefs.db", std::string(5000, '\x5a'));
  engine::LogCapture log;
  EXPECT_EQ(prefs_->GetString("IOPlayerData"), "");
  EXPECT_TRUE(std::filesystem::exists(app_.dir().path() / "prefs.db.damaged-1"));
  EXPECT_NE(message_->lastNotice.find("存档文件已损坏，已另存为 prefs.db.damaged-1"), std::string::npos)
      << message_->lastNotice;
  EXPECT_TRUE(message_->gameObject()->activeSelf());
  message_->lastNotice.clear();
  prefs_->SetString("IOPlayerData", "{}");
  EXPECT_EQ(prefs_->GetString("IOPlayerData"), "{}");
  EXPECT_EQ(message_->lastNotice, "") << "told once";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "it is kept as"));
}

TEST(StorageNoticeSeam, ANoticeWaitsForTheFirstSceneWithAPopup) {
  testing_support::TestApp app(
      testing_support::Files{{"Scenes/FrameStart.json", R"({ "objects": [ { "name": "Canvas", "children": [
      { "name": "IOMessagePanel", "active": false, "components": [ { "type": "UIIOMessagePanel" } ] } ] } ] })"}});
  engine::GameObject* main = engine::GameObject::Create("Main");
  main->AddComponent<game::GameSceneManager>();
  engine::Object::DontDestroyOnLoad(main);
  game::StorageNotice::Post("存档文件已损坏");  // no scene has a pop-up yet
  game::GameSceneManager::Instance()->LoadScene("Start");
  app->StepFrames(2);
  game::UIIOMessagePanel* popup = game::UIIOMessagePanel::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->lastNotice, "存档文件已损坏");
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(game::StorageNotice::Take(), std::nullopt) << "shown, so no longer waiting";
}

}  // namespace
