#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/boot/GlobalResManager.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "tests/support/GameDataTest.h"

namespace {

using game::FrameInit;
using game::GameSceneManager;

std::string SceneWith(const std::string& marker) { return R"({ "objects": [ { "name": ")" + marker + R"(" } ] })"; }

const char* kFirstScene = R"({ "objects": [
  { "name": "Main", "components": [
      { "type": "FrameInit", "PlatformType": "OPPO" },
      { "type": "GameSceneManager" },
      { "type": "GlobalResManager", "RoleHeadSprites": ["UI/Head_0", "UI/Head_1"] },
      { "type": "PlayerPrefsManager" } ] },
  { "name": "COSDataManager", "components": [ { "type": "COSDataManager", "GameType": "Trap_Setting" } ] }
] })";

class BootObjects : public ::testing::Test {
 protected:
  BootObjects()
      : app_({{"Scenes/First.json", kFirstScene},
              {"Scenes/FrameStart.json", SceneWith("StartPanel")},
              {"Scenes/FrameMatching.json", SceneWith("MatchingPanel")},
              {"Scenes/FrameGame.json", SceneWith("Arena")},
              {"Scenes/FrameEnd.json", SceneWith("EndPanel")},
              {"UI/Head_0.png", testing_support::ReadSourceFile("assets/IOFrameUI/Common/white.png")},
              {"UI/Head_1.png", testing_support::ReadSourceFile("assets/IOFrameUI/Common/coin.png")}}) {
    app_->scenes().LoadSceneNow("First");
  }
  std::string ActiveScene() { return app_->scenes().GetActiveScene()->name(); }

  testing_support::TestApp app_;
};

TEST_F(BootObjects, TheFirstSceneSetsTheBuildSettings) {
  ASSERT_NE(FrameInit::Instance(), nullptr);
  EXPECT_EQ(FrameInit::Instance()->PlatformType, "OPPO");
  EXPECT_EQ(game::COSDataManager::Instance()->TrapSettingDocumentName(), "Trap_Setting/Trap_Setting.json");
  ASSERT_NE(game::GlobalResManager::Instance(), nullptr);
  ASSERT_EQ(game::GlobalResManager::Instance()->RoleHeadSprites.size(), 2u);
  EXPECT_GT(game::GlobalResManager::Instance()->RoleHeadSprites[1]->width(), 0);
}

TEST_F(BootObjects, SceneTableLoadsEachSceneAndKeepsTheBootObjects) {
  struct Case {
    const char* logical;
    const char* scene;
    const char* marker;
  };
  const Case cases[] = {{"Start", "FrameStart", "StartPanel"},
                        {"Match", "FrameMatching", "MatchingPanel"},
                        {"Game", "FrameGame", "Arena"},
                        {"End", "FrameEnd", "EndPanel"}};
  for (const Case& c : cases) {
    GameSceneManager::Instance()->LoadScene(c.logical);
    app_->Step();
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_NE(engine::GameObject::Find(c.marker), nullptr) << c.logical;
    EXPECT_NE(FrameInit::Instance(), nullptr) << c.logical;
    EXPECT_NE(game::COSDataManager::Instance(), nullptr) << c.logical;
  }
}

TEST_F(BootObjects, NamesOutsideTheTableDoNothing) {
  for (const char* name : {"start", "FrameStart", "", "Trap1"}) {
    GameSceneManager::Instance()->LoadScene(name);
    EXPECT_FALSE(app_->scenes().hasPendingLoads()) << name;
  }
  EXPECT_EQ(GameSceneManager::WhenLoaded("start"), nullptr);
  app_->Step();
  EXPECT_EQ(ActiveScene(), "First");
}

TEST_F(BootObjects, CompletionRunsOnEveryLoad) {
  int endBound = 0;
  std::string seenPanel;
  ASSERT_NE(GameSceneManager::WhenLoaded("End"), nullptr);
  engine::EventHandle bound = GameSceneManager::WhenLoaded("End")->Add([&] {
    ++endBound;
    seenPanel = engine::GameObject::Find("EndPanel") ? "EndPanel" : "";
  });
  for (int visit = 1; visit <= 2; ++visit) {
    GameSceneManager::Instance()->LoadScene("End");
    EXPECT_EQ(endBound, visit - 1);  // not before the scene is live
    app_->Step();
    EXPECT_EQ(endBound, visit);
    EXPECT_EQ(seenPanel, "EndPanel");
  }
  GameSceneManager::Instance()->LoadScene("Game");
  app_->Step();
  EXPECT_EQ(endBound, 2);
}

TEST_F(BootObjects, AfterQuitTheBootObjectIsNoLongerSearched) {
  FrameInit* first = FrameInit::Instance();
  ASSERT_NE(first, nullptr);
  app_->Shutdown();
  EXPECT_TRUE(FrameInit::isQuit);
  EXPECT_EQ(FrameInit::Instance(), nullptr);  // the cached one is gone
  {
    testing_support::TestApp second;
    engine::GameObject::Create("Main")->AddComponent<FrameInit>();
    EXPECT_EQ(FrameInit::Instance(), nullptr);  // quitting: no search for the new one
    FrameInit::isQuit = false;
    EXPECT_NE(FrameInit::Instance(), nullptr);
  }
}

}  // namespace
