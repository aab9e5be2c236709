/*
 * Builds small widget trees by hand, passes them to the UI commands and panel scripts, and reads
 * back texts, visibility, scales and positions. The commands write to the components they are
 * given, so their results are checked at once. The scripts for the pop-up, sliding panel and
 * button move over time, so those cases step the application in loops with a frame limit, which
 * makes a stalled animation fail instead of hanging the run. The asset check runs apart from the
 * fixture, with an application of its own on the real assets directory.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/IOManagerData.h"
#include "game/progression/IOToolRole.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/common/UIIOMessagePanel.h"
#include "game/ui/common/UIIOOCAnim.h"
#include "tests/support/GameDataTest.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::Text;
using game::IOManagerData;
using game::IOUICommand;

// Parents the object before returning it, so a component added to the result is already in its
// place in the tree.
GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

class PanelWidgets : public testing_support::GameDataTest {
 protected:
  // Member initialisers run before this body, so panel_ already exists when the first frame is
  // stepped.
  PanelWidgets() { app_->StepFrames(1); }
  IOUICommand::Images Stars(GameObject* parent, int n) {
    IOUICommand::Images out;
    // Creation order is list order, so star0 is the first entry and Shown reports the stars in the
    // same sequence.
    for (int i = 0; i < n; ++i) out.emplace_back(Child(parent, "star" + std::to_string(i))->AddComponent<Image>());
    return out;
  }
  // Reads each star's own active flag in list order, so a whole row can be compared with one
  // expected list.
  static std::vector<bool> Shown(const IOUICommand::Images& imgs) {
    std::vector<bool> out;
    for (auto& i : imgs) out.push_back(i->gameObject()->activeSelf());
    return out;
  }
  GameObject* panel_ = GameObject::Create("Widgets");
};

TEST_F(PanelWidgets, DivisionBarShowsStarsOrTheTopDivisionCount) {
  Text* king = Child(panel_, "txtDivKingStar")->AddComponent<Text>();
  auto stars = Stars(panel_, 5);
  struct Case {
    int div;
    std::vector<bool> shown;
    bool kingShown;
    std::string king;
  };
  // Below 20 the number of stars shown is the remainder by five plus one: 4 and 19 both show five,
  // and 5 starts again with one. From 20 the middle star stays alone as a symbol and the text
  // carries the count, so 23 gives X4.
  const Case cases[] = {
      {0, {true, false, false, false, false}, false, ""},   {4, {true, true, true, true, true}, false, ""},
      {5, {true, false, false, false, false}, false, ""},   {19, {true, true, true, true, true}, false, ""},
      {20, {false, false, true, false, false}, true, "X1"}, {23, {false, false, true, false, false}, true, "X4"},
  };
  for (const Case& c : cases) {
    // Cleared so that a text left by the row before cannot pass for this row's result.
    king->text = "";
    IOUICommand::UpdateDivBar(king, stars, c.div);
    EXPECT_EQ(Shown(stars), c.shown) << c.div;
    EXPECT_EQ(king->gameObject()->activeSelf(), c.kingShown) << c.div;
    // What the text holds while hidden is left open, so it is compared just for the rows that show
    // it.
    if (c.kingShown) {
      EXPECT_EQ(king->text, c.king);
    }
  }
}

TEST_F(PanelWidgets, RoleBarShowsOneStarPerLevelPlusOne) {
  Text* name = Child(panel_, "txtRoleName")->AddComponent<Text>();
  auto stars = Stars(panel_, 5);
  // An index of -1 is accepted: on a new record it shows 苍狼 at level 0, which is one star.
  IOUICommand::UpdateRoleBar(name, stars, -1);
  EXPECT_EQ(name->text, "苍狼");
  EXPECT_EQ(Shown(stars), (std::vector<bool>{true, false, false, false, false}));
  // Four upgrades take role 0 from level 0 to 4, and level plus one fills all five stars.
  for (int i = 0; i < 4; ++i) game::IOToolRole::UpgradeLevel(0);
  IOUICommand::UpdateRoleBar(name, stars, 0);
  EXPECT_EQ(Shown(stars), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(PanelWidgets, CoinAndPropertyBoardsReadTheRecord) {
  Text* coin = Child(panel_, "txtCoin")->AddComponent<Text>();
  IOManagerData::CurrentData().SetCoin(1234);
  IOUICommand::UpdateCoinBar(coin);
  EXPECT_EQ(coin->text, "1234");
  Text* atk = Child(panel_, "a")->AddComponent<Text>();
  Text* def = Child(panel_, "d")->AddComponent<Text>();
  Text* life = Child(panel_, "l")->AddComponent<Text>();
  IOUICommand::UpdateRolePropertyBoard(7, atk, def, life);
  // The board puts an equals sign and two spaces before the number. Role 7 at level 0 has the
  // factor 1.2, so life is 12000 and attack and defense are 600.
  EXPECT_EQ(life->text, "=  12000");
  EXPECT_EQ(atk->text, "=  600");
  EXPECT_EQ(def->text, "=  600");
}

TEST_F(PanelWidgets, SkillBoardGreysLockedSlotsAndNamesTheLevelNeeded) {
  // A settings document whose first role's skill unlocks at level 2.
  std::string doc = testing_support::BundledSettingsDocument();
  engine::Json j = engine::Json::parse(doc);
  j["GameSetting"]["SkillSetting"][1]["UnlockLevel"] = 2;
  // The reset comes before the edited document is handed over. The checks below need the board to
  // read the edited unlock level, not settings loaded earlier.
  IOManagerData::Reset();
  cos_->SetTrapSettingJsonStr(j.dump());
  Image* icon1 = Child(panel_, "i1")->AddComponent<Image>();
  Image* icon2 = Child(panel_, "i2")->AddComponent<Image>();
  Text* need1 = Child(panel_, "n1")->AddComponent<Text>();
  Text* need2 = Child(panel_, "n2")->AddComponent<Text>();
  Image* bg1 = Child(panel_, "b1")->AddComponent<Image>();
  Image* bg2 = Child(panel_, "b2")->AddComponent<Image>();
  IOUICommand::UpdateRoleSkillBoard(0, icon1, icon2, need1, need2, bg1, bg2);
  EXPECT_TRUE(bg1->gameObject()->activeSelf());
  EXPECT_FALSE(bg2->gameObject()->activeSelf()) << "role 0 has one skill slot";
  EXPECT_TRUE(need1->gameObject()->activeSelf());
  // The label counts stars, not levels: level 2 is shown as three stars, the same plus one as in
  // the role bar.
  EXPECT_EQ(need1->text, "3星");
  // The locked tint just has to be darker than full red; its exact shade is left free.
  EXPECT_LT(icon1->color.r, 1.0f);
  // Two upgrades bring role 0 to the required level 2, and the board is then updated by a second
  // call.
  game::IOToolRole::UpgradeLevel(0);
  game::IOToolRole::UpgradeLevel(0);
  IOUICommand::UpdateRoleSkillBoard(0, icon1, icon2, need1, need2, bg1, bg2);
  EXPECT_FALSE(need1->gameObject()->activeSelf());
  // A white tint leaves the picture in its own colours, so the grey of the locked state must have
  // been undone.
  EXPECT_EQ(icon1->color, engine::Color::white());
}

TEST_F(PanelWidgets, MessagePopUpShowsTheKindsAndTimesItsLife) {
  GameObject* popup = message_->gameObject();
  message_->txtMess = Child(popup, "txtMess")->AddComponent<Text>();
  message_->imgCoin = Child(popup, "imgCoin")->AddComponent<Image>();
  message_->txtMessValue = Child(popup, "txtMessValue")->AddComponent<Text>();
  message_->imgDiv = Child(popup, "imgDiv")->AddComponent<Image>();
  message_->txtDivKingStar = Child(popup, "txtDivKingStar")->AddComponent<Text>();
  message_->txtRoleName = Child(popup, "txtRoleName")->AddComponent<Text>();
  // Both rows hold children with the same names, star0 to star4, so the pop-up has to tell
  // division stars from role stars by these lists and not by name.
  for (auto& s : Stars(popup, 5)) message_->imgDivStar.push_back(s);
  for (auto& s : Stars(popup, 5)) message_->imgRoleStar.push_back(s);
  // The scale at which shrinking ends. The start scale of 0.15 set next lies above it and decides
  // how many growing steps are counted later.
  message_->minvalue = 0.1f;
  popup->transform()->SetLocalScale({0.15f, 0.15f, 0.15f});
  // Hidden first, so ShowMessage itself has to bring the pop-up back.
  popup->SetActive(false);

  struct Case {
    game::TypeMessage kind;
    int value;
    std::string text;
    std::string headline;
    std::string valueLine;  // "" when the value line is hidden
  };
  // An unlocked role's name goes on the value line, while an upgraded role's name goes to its own
  // text beside the stars. That is why RoleUpgrade has a text but an empty value line.
  const Case cases[] = {
      {game::TypeMessage::Coin, 300, "", "获得金币", "X300"},
      {game::TypeMessage::RoleUnlock, 0, "奉先", "解锁角色", "奉先"},
      {game::TypeMessage::UpDiv, 0, "", "段位升级", ""},
      {game::TypeMessage::DeDiv, 0, "", "段位降级", ""},
      {game::TypeMessage::RoleUpgrade, 0, "苍狼", "角色升级", ""},
  };
  // The pop-up is not hidden between rows, so each message must also switch off what the one
  // before it showed, such as the coin picture left by the first row.
  for (const Case& c : cases) {
    message_->ShowMessage(c.kind, c.value, c.text);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(message_->txtMess->text, c.headline);
    EXPECT_EQ(message_->txtMessValue->gameObject()->activeSelf(), !c.valueLine.empty()) << c.headline;
    if (!c.valueLine.empty()) {
      EXPECT_EQ(message_->txtMessValue->text, c.valueLine);
    }
    EXPECT_EQ(message_->imgCoin->gameObject()->activeSelf(), c.kind == game::TypeMessage::Coin);
    EXPECT_EQ(message_->imgDiv->gameObject()->activeSelf(),
              c.kind == game::TypeMessage::UpDiv || c.kind == game::TypeMessage::DeDiv);
    EXPECT_EQ(message_->txtRoleName->gameObject()->activeSelf(), c.kind == game::TypeMessage::RoleUpgrade);
  }
  EXPECT_EQ(message_->txtRoleName->text, "苍狼");

  // Grows at 5 a second from 0.15 past 1 (9 steps of 0.1), holds 0.4 s, shrinks away.
  // Counted in fixed steps: the pop-up lives on the fixed step.
  auto stepsSince = [this](long long from) { return static_cast<int>(app_->time().fixedStepCount() - from); };
  // Step advances a frame, which need not hold exactly one fixed step, so elapsed time is taken
  // from the fixed step counter and not from the loop passes.
  long long start = app_->time().fixedStepCount();
  // A target of 1 means growing. With 0.1 per step, eight steps from 0.15 reach 0.95 and the ninth
  // passes 1, which ends the loop.
  for (int f = 0; f < 300 && message_->tagetScale == 1; ++f) app_->Step();
  EXPECT_EQ(stepsSince(start), 9);
  // The step that reaches full size sets the scale to 1 and takes one shrinking step of 0.1 as
  // well, so the pop-up is held at 0.9.
  EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.0f - 5 * 0.02f) << "one shrinking step on reaching full size";
  start = app_->time().fixedStepCount();
  for (int f = 0; f < 300 && message_->waitTimer > 0; ++f) app_->Step();
  // 0.4 s at 0.02 s a step is 20 steps; one more is allowed for a rounding remainder in the timer.
  EXPECT_GE(stepsSince(start), 20);
  EXPECT_LE(stepsSince(start), 21);
  for (int f = 0; f < 300 && popup->activeSelf(); ++f) app_->Step();
  EXPECT_FALSE(popup->activeSelf());
  // Shrinking ends at minvalue and not at zero, and the target stays at -1 after the pop-up is
  // hidden.
  EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.1f);
  EXPECT_EQ(message_->tagetScale, -1);
}

TEST_F(PanelWidgets, SlidingPanelDropsInAndSlidesOutToWhatComesNext) {
  GameObject* canvas = GameObject::Find("Canvas");
  GameObject* panel = Child(canvas, "IOModePanel");
  // The panel stays hidden while it is put together, so it is shown only once its shadow and miny
  // are in place.
  panel->SetActive(false);
  auto* rect = panel->AddComponent<engine::RectTransform>();
  (void)rect;
  // The test never assigns anim->imgBGShadow; the script picks up this child itself, as the scale
  // check after opening shows.
  Child(panel, "imgBGShadow")->AddComponent<Image>();
  auto* anim = panel->AddComponent<game::UIIOOCAnim>();
  // The height at which the drop comes to rest.
  anim->miny = 0;
  GameObject* next = Child(canvas, "IOStartPanel");
  next->SetActive(false);
  auto* pressed = Child(panel, "btnBack")->AddComponent<engine::Button>();
  auto* current = Child(panel, "btnFindMatch")->AddComponent<engine::Button>();

  panel->SetActive(true);
  // A state of 1 means dropping in and 0 means at rest. Activation alone puts the panel at 750 and
  // enlarges the shadow, before a frame is stepped.
  EXPECT_EQ(anim->targetState, 1);
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, 750);
  EXPECT_FLOAT_EQ(anim->imgBGShadow->transform()->localScale().x, 10);
  for (int i = 0; i < 200 && anim->targetState != 0; ++i) app_->Step();
  EXPECT_EQ(anim->targetState, 0);
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, 0);

  // Without a current action button the pressed one stays visible.
  anim->Close(pressed, next);
  EXPECT_TRUE(pressed->gameObject()->activeSelf());
  // Hiding the panel is the last act of the slide, so the loop waits for that before looking at
  // what comes next.
  for (int i = 0; i < 200 && panel->activeSelf(); ++i) app_->Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  // The panel is left at its upper position, ready to drop in again.
  EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, 750);
  // The follow-up object is forgotten after use, so a later Close without one does not show
  // IOStartPanel again.
  EXPECT_EQ(anim->afterAc.get(), nullptr);

  // With one, the pressed button hides during the slide and comes back once out of view.
  panel->SetActive(true);
  // Must be set before Close, which tests it to decide whether the pressed button hides, and then
  // replaces it with the pressed button.
  anim->btnCurrentAc = current;
  // A null second argument means nothing is shown after the slide.
  anim->Close(pressed, nullptr);
  EXPECT_FALSE(pressed->gameObject()->activeSelf());
  EXPECT_EQ(anim->btnCurrentAc.get(), pressed);
  for (int i = 0; i < 200 && panel->activeSelf(); ++i) app_->Step();
  // The button is visible again by the time the panel is hidden, so the next opening does not
  // start without it.
  EXPECT_TRUE(pressed->gameObject()->activeSelf());
}

TEST_F(PanelWidgets, ClickPopsTheButtonScaleWhichShrinksBack) {
  GameObject* b = Child(GameObject::Find("Canvas"), "btnStart");
  b->AddComponent<engine::RectTransform>();
  auto* button = b->AddComponent<engine::Button>();
  auto* effect = b->AddComponent<game::ButtonClickScale>();
  // One frame passes before speed is read and the button is clicked, so the effect has started by
  // then.
  app_->Step();
  EXPECT_FLOAT_EQ(effect->speed, 0.005f);
  button->Click();
  // The click sets the larger scale at once, without waiting for a frame; only the way back is
  // animated.
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.25f);
  int frames = 0;
  while (b->transform()->localScale().x > 1.0f && frames < 100) {
    app_->Step();
    ++frames;
  }
  // 0.25 taken off 0.005 a frame: 50 frames, one more where float rounding leaves a hair.
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 51);
  EXPECT_LE(b->transform()->localScale().x, 1.0f);
  EXPECT_GT(b->transform()->localScale().x, 0.99f) << "no snap back to rest: it stops just below";
}

TEST_F(PanelWidgets, StaticResourcesLoadByPathAndKeepGaps) {
  for (int i = 1; i <= 5; ++i)
    app_.AddAsset("IOFrameUI/Div/imgDiv" + std::to_string(i) + ".png",
                  testing_support::ReadSourceFile("assets/IOFrameUI/Div/imgDiv" + std::to_string(i) + ".png"));
  // Just the first head is added, which leaves the other roles without a picture for the gap check
  // below.
  app_.AddAsset("IOFrameUI/RoleHead/1.png", testing_support::ReadSourceFile("assets/IOFrameUI/RoleHead/1.png"));
  app_.AddAsset("Prefab/UI/IO3DHPBar.json", testing_support::ReadSourceFile("assets/Prefab/UI/IO3DHPBar.json"));
  app_.AddAsset("IOFrameUI/Common/white.png", testing_support::ReadSourceFile("assets/IOFrameUI/Common/white.png"));
  // The tables are loaded once and then kept, so the reset must follow the added assets; a table
  // filled earlier would keep its empty entries.
  game::IOStaticRes::Reset();
  const auto& divs = game::IOStaticRes::SprDiv();
  ASSERT_EQ(divs.size(), 5u);
  for (auto& d : divs) EXPECT_NE(d, nullptr);
  // Paths carry no file extension, and file numbers start at 1, so entry 2 is picture 3.
  EXPECT_EQ(divs[2]->path(), "IOFrameUI/Div/imgDiv3");
  const auto& heads = game::IOStaticRes::SprRole();
  ASSERT_EQ(heads.size(), 8u) << "one per role of the settings";
  EXPECT_NE(heads[0], nullptr);
  EXPECT_EQ(heads[1], nullptr) << "a missing picture leaves its entry empty";
  // Comparing addresses shows that the second call returns the same list and not an equal new one.
  EXPECT_EQ(&game::IOStaticRes::SprDiv(), &divs) << "loaded once";
  auto bar = game::IOStaticRes::IO3DHPBar();
  ASSERT_NE(bar, nullptr);
  // Finding the child by name in an instance shows that the template was really read, not just
  // that its file exists.
  GameObject* copy = engine::Object::Instantiate(*bar);
  EXPECT_NE(copy->transform()->Find("imgHPBarEnemyTeam"), nullptr);
  EXPECT_EQ(game::IOStaticRes::StrNames().size(), 61u) << "sixty names and the empty piece after the last line feed";
  EXPECT_EQ(game::IOStaticRes::StrNames().back(), "");
}

// Uses no fixture: the application reads the shipped assets directory, so a picture missing there
// is not hidden by assets a test adds.
TEST(BundledAssets, EveryResourcePathOfTheTableExists) {
  engine::ApplicationConfig cfg;
  cfg.assetsDir = std::string(ARENA_SOURCE_DIR) + "/assets";
  engine::Application app(cfg);
  engine::AssetStore& store = app.assets();
  std::vector<std::string> sprites;
  for (int i = 1; i <= 5; ++i) sprites.push_back("IOFrameUI/Div/imgDiv" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) sprites.push_back("IOFrameUI/DayCheck/txtDay" + std::to_string(i));
  sprites.insert(sprites.end(), {"IOFrameUI/DayCheck/imgDayCheckCoin", "IOFrameUI/DayCheck/imgDayCheckRole",
                                 "IOFrameUI/Mode/imgRank1HeadBG", "IOFrameUI/Mode/imgRank2HeadBG",
                                 "IOFrameUI/Mode/imgRank3HeadBG", "IOFrameUI/Mode/imgRankNHeadBG"});
  // A head for every role and an icon for every skill of the settings the game ships with.
  const engine::Json settings = engine::Json::parse(testing_support::BundledSettingsDocument()).at("GameSetting");
  // The loops below take their length from the settings, so a shortened role list would otherwise
  // pass with fewer pictures checked.
  ASSERT_GE(settings.at("RoleSetting").size(), 8u);
  for (size_t i = 1; i <= settings.at("RoleSetting").size(); ++i)
    sprites.push_back("IOFrameUI/RoleHead/" + std::to_string(i));
  for (size_t i = 1; i <= settings.at("SkillSetting").size(); ++i)
    sprites.push_back("IOFrameUI/Skill/" + std::to_string(i));
  for (int i = 1; i <= 4; ++i) sprites.push_back("IOFrameUI/Game/txtKillC" + std::to_string(i));
  for (const auto& s : sprites) EXPECT_NE(store.Load<engine::Sprite>(s), nullptr) << s;
  for (const char* t : {"Prefab/UI/imgRankPlayer", "Prefab/UI/imgMatchingItem", "Prefab/UI/IO3DHPBar"}) {
    auto tpl = store.Load<engine::Template>(t);
    ASSERT_NE(tpl, nullptr) << t;
    // A template can load and still fail when its objects are built, so each one is also
    // instantiated.
    EXPECT_NO_THROW(engine::Object::Instantiate(*tpl)) << t;
  }
  auto names = store.Load<engine::TextAsset>("Text/FName");
  ASSERT_NE(names, nullptr);
  // The plus one counts a last name with no line feed after it: 59 line feeds still make 60 lines.
  EXPECT_GE(std::count(names->text().begin(), names->text().end(), '\n') + 1, 60);
}

}  // namespace

#include "game/ui/match/UIIOEndPanel.h"

namespace {

// A reopened unnamed namespace is the same one within a source file, so PanelWidgets and Child are
// still in reach here.
TEST_F(PanelWidgets, ScriptsFindTheEndPanelsRefuseButton) {
  // Asking before the panel exists must give null, so callers have to be ready for that.
  EXPECT_EQ(IOUICommand::GetBtnEnd(), nullptr) << "no end panel in this scene";
  GameObject* panel = Child(GameObject::Find("Canvas"), "IOEndPanel");
  panel->SetActive(false);  // a hidden panel is found too
  auto* end = panel->AddComponent<game::UIIOEndPanel>();
  auto* refuse = Child(panel, "btnRefuse")->AddComponent<engine::Button>();
  end->btnRefuse = refuse;
  EXPECT_EQ(IOUICommand::GetBtnEnd(), refuse);
}

}  // namespace
