// What the host scripts reach of the game: each operation called from Lua gives what the
// native call gives, or has the effect the native call has.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "game/platform/Sound.h"
#include "game/platform/ToolDataManager.h"
#include "game/platform/UITrapPanel.h"
#include "game/platform/host233/MetaManager.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "game/ui/common/IOUICommand.h"
#include "game/ui/match/UIIOEndPanel.h"
#include "tests/support/GameDataTest.h"
#include "tests/support/TestApp.h"

using namespace game;

namespace {

// One value as text, so that a script's result and the native one compare alike.
std::string Describe(const engine::LuaValue& v) {
  // The order matters: integers are tested before numbers, so a whole number is written as "int"
  // and a difference in type between script and native side shows up.
  if (v.isNil()) return "nil";
  if (const bool* b = v.AsBoolean()) return *b ? "true" : "false";
  if (const long long* i = v.AsInteger()) return "int " + std::to_string(*i);
  // Goes through the JSON writer, as the ConfigValue version below does, so both sides print a
  // fraction with the same digits.
  if (std::optional<double> d = v.AsNumber()) return "num " + engine::Json(*d).dump();
  if (const std::string* s = v.AsString()) return "'" + *s + "'";
  if (const engine::LuaTable* t = v.AsTable()) {
    std::string out = "{";
    // Lua lists count from 1. Just the list part is walked, so named fields of a table do not
    // appear in the text.
    for (long long i = 1; i <= t->Length(); ++i)
      out += (i > 1 ? ", " : "") + Describe(t->Get<engine::LuaValue>(i).value_or(engine::LuaValue{}));
    return out + "}";
  }
  // The address serves as identity: two results are equal only when they are the same object, and
  // not merely alike.
  if (engine::Object* o = v.AsObject()) return "object " + std::to_string(reinterpret_cast<std::uintptr_t>(o));
  return "other";
}
// Writes the native value in exactly the format used for Lua values above, since the tests compare
// the two texts.
std::string Describe(const ConfigValue& v) {
  struct Visit {
    std::string operator()(std::monostate) const { return "nil"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t i) const { return "int " + std::to_string(i); }
    // Both integer widths are written alike, because a script sees one integer type for them.
    std::string operator()(std::int64_t i) const { return "int " + std::to_string(i); }
    std::string operator()(double d) const { return "num " + engine::Json(d).dump(); }
    std::string operator()(const std::string& s) const { return "'" + s + "'"; }
    std::string operator()(const ConfigValue::List& l) const {
      std::string out = "{";
      // Calls Describe for each element, so nested lists are written to any depth.
      for (size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + Describe(l[i]);
      return out + "}";
    }
  };
  return std::visit(Visit{}, v.value);
}
std::string Describe(const std::string& s) { return "'" + s + "'"; }
// This version and the next wrap the native value as a Lua value first, so that it takes the same
// path as a script's result.
std::string Describe(engine::Object* o) { return Describe(engine::LuaValue(o)); }
std::string Describe(float f) { return Describe(engine::LuaValue(f)); }

// Builds a small scene with one object for each thing the scripts can reach, so both tests can
// compare a script call with its native counterpart.
class ScriptBindingsTest : public ::testing::Test {
 protected:
  // The scene file given here is what the panel name "Match" leads to in the second test; without
  // it that load would have no target.
  ScriptBindingsTest() : app_({{"Scenes/FrameMatching.json", R"({"objects": [{"name": "Matching"}]})"}}, 1234, 0.02) {}

  void SetUp() override {
    kit_ = ScriptedHostKit::Install();
    // One script is known by name and the rest are answered with nothing, so no other component
    // picks up a script by accident.
    LuaBehaviourHttp::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
      if (name != "UITrapPanel") return std::nullopt;
      return testing_support::ReadSourceFile("server/FrameLuaCode/233/UITrapPanel.lua.txt");
    });

    main_ = engine::GameObject::Create("Main");
    // The second test loads another scene, and the scene manager on this object has to survive
    // that.
    engine::Object::DontDestroyOnLoad(main_);
    main_->AddComponent<GameSceneManager>();
    main_->AddComponent<ToolDataManager>()->cityStr = "广东省深圳市";
    cos_ = engine::GameObject::Create("COSDataManager")->AddComponent<COSDataManager>();
    cos_->wxid = "wx4927arena";
    // The document is kept both as text and parsed, and scripts can read either form, so the two
    // must be set together.
    cos_->ADIDJsonStr = R"({"Reward": "11", "Screen": "12", "Inster": "13", "Banner": {"id": "b1"}})";
    cos_->ADIDJsonData = engine::Json::parse(cos_->ADIDJsonStr);
    // Chosen for the conversions: 5000000000 does not fit in 32 bits, "List" mixes three types,
    // and "Trap" is an object, which GetTrapData gives as nil.
    cos_->TrapSettingJsonStr =
        R"({"Level": 3, "Big": 5000000000, "Trap": {"Rate": 0.5, "On": true, "List": [1, "a", true], "Sub": {}}})";
    cos_->TrapSettingJsonData = engine::Json::parse(cos_->TrapSettingJsonStr);
    sound_ = engine::GameObject::Create("Sound")->AddComponent<Sound>();
    engine::GameObject* aud = engine::GameObject::Create("AudMgr");
    music_ = aud->AddComponent<engine::AudioSource>();
    aud->AddComponent<AudMgr>()->music = music_;

    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::RectTransform>();
    findMatch_ = Child(Child(canvas_, "IOModePanel"), "btnFindMatch")->AddComponent<engine::Button>();
    engine::GameObject* end = Child(canvas_, "IOEndPanel");
    // Hidden before its button is added, so GetBtnEnd has to find a button inside an inactive
    // panel.
    end->SetActive(false);
    refuse_ = Child(end, "btnRefuse")->AddComponent<engine::Button>();
    end->AddComponent<UIIOEndPanel>()->btnRefuse = refuse_;
    for (const char* name : {"Trap1", "Trap2"}) {
      engine::GameObject* trap = Child(canvas_, name);
      Child(trap, "btnClose")->AddComponent<engine::Button>();
      auto* panel = trap->AddComponent<UITrapPanel>();
      panel->LuaName = "UITrapPanel";
      // Both panels run the same script, and separate environment names keep their variables
      // apart.
      panel->EnvName = std::string("Bindings") + name;
    }
    // Has to wait until both panels exist, since it binds the ones it finds.
    UITrapPanel::BindAll();

    // Needs the parsed document from above; the ids 11, 12 and 13 are what the advert checks later
    // look for.
    MetaManager::Init("wx4927arena", *cos_->ADIDJsonData);
    MetaManager::Instance();
    // Lets the start-up work of the new components finish before a test looks at them.
    app_->StepFrames(5);
  }

  // Makes a named object with a RectTransform under a parent, as UI elements need, and returns it
  // so that calls can be nested.
  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Runs a snippet in the scripts' VM and describes its results.
  std::string Run(const std::string& code) {
    // All snippets share one VM, so a global set in one, such as `clicks`, can be read by the
    // next.
    engine::LuaResults r = LuaBehaviourHttp::luaEnv().DoString(code, "bindings");
    // Records a failure with the code and the Lua error but goes on, so one bad snippet does not
    // hide the results of the others.
    EXPECT_TRUE(r.ok) << code << "\n" << r.error;
    std::string out;
    // Several results are joined with " | ", which lets one snippet check more than one value.
    for (size_t i = 0; i < r.values.size(); ++i) out += (i ? " | " : "") + Describe(r.values[i]);
    return out;
  }

  testing_support::TestApp app_;
  ScriptedHostKit* kit_ = nullptr;
  engine::GameObject* main_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
  COSDataManager* cos_ = nullptr;
  Sound* sound_ = nullptr;
  engine::AudioSource* music_ = nullptr;
  engine::Button* findMatch_ = nullptr;
  engine::Button* refuse_ = nullptr;
};

// Runs each snippet next to its native call and compares the two descriptions, then fixes some
// results to literal values.
TEST_F(ScriptBindingsTest, ReadsGiveWhatTheNativeCallsGive) {
  // The native side is a function, so it runs in the loop beside its snippet and not while the
  // table is being built.
  struct Case {
    const char* snippet;
    std::function<std::string()> native;
  };
  const Case cases[] = {
      {"return COSDataManager.GetTrapData('Level')", [&] { return Describe(cos_->GetTrapData("Level")); }},
      {"return COSDataManager.GetTrapData('Big')", [&] { return Describe(cos_->GetTrapData("Big")); }},
      {"return COSDataManager.GetTrapData('Trap')", [&] { return Describe(cos_->GetTrapData("Trap")); }},
      {"return COSDataManager.GetTrapData('Absent')", [&] { return Describe(cos_->GetTrapData("Absent")); }},
      {"return COSDataManager.GetTrapDataSe('Trap', 'Rate')",
       [&] { return Describe(cos_->GetTrapDataSe("Trap", "Rate")); }},
      {"return COSDataManager.GetTrapDataSe('Trap', 'On')",
       [&] { return Describe(cos_->GetTrapDataSe("Trap", "On")); }},
      {"return COSDataManager.GetTrapDataSe('Trap', 'List')",
       [&] { return Describe(cos_->GetTrapDataSe("Trap", "List")); }},
      {"return COSDataManager.GetTrapDataSe('Trap', 'Absent')",
       [&] { return Describe(cos_->GetTrapDataSe("Trap", "Absent")); }},
      {"return COSDataManager.GetADIDData('Reward')", [&] { return Describe(cos_->GetADIDData("Reward")); }},
      {"return COSDataManager.GetADIDDataSe('Banner', 'id')",
       [&] { return Describe(cos_->GetADIDDataSe("Banner", "id")); }},
      {"return COSDataManager.ADIDJsonStr", [&] { return Describe(cos_->ADIDJsonStr); }},
      {"return COSDataManager.TrapSettingJsonStr", [&] { return Describe(cos_->TrapSettingJsonStr); }},
      {"return COSDataManager.wxid", [&] { return Describe(cos_->wxid); }},
      {"return ToolDataManager.GetCity()", [&] { return Describe(ToolDataManager::Instance()->GetCity()); }},
      {"return IOUICommand.GetBtnFindMatch()", [&] { return Describe(IOUICommand::GetBtnFindMatch()); }},
      {"return IOUICommand.GetBtnEnd()", [&] { return Describe(IOUICommand::GetBtnEnd()); }},
      {"return MetaManager.ScreenADTimer", [&] { return Describe(MetaManager::ScreenADTimer); }},
      {"return UITrapPanel.Find('Trap2')", [&] { return Describe(UITrapPanel::Find("Trap2")); }},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.snippet), c.native()) << c.snippet;

  // The table above compares like with like; these pin down what the scripts actually see.
  EXPECT_EQ(Run("return COSDataManager.GetTrapDataSe('Trap', 'List')"), "{int 1, 'a', true}");
  // The large number must arrive whole, and an object gives nil and not a table.
  EXPECT_EQ(Run("return COSDataManager.GetTrapData('Big'), COSDataManager.GetTrapData('Trap')"),
            "int 5000000000 | nil");
  // Deeper than the stack room a native starts with: the stack grows for each nested list.
  cos_->TrapSettingJsonData = engine::Json::parse(std::string(400, '[') + "7" + std::string(400, ']'));
  // GetTrapData looks up by key, so the nested list is placed under "Deep". The new document is
  // complete before it replaces the one it was built from.
  cos_->TrapSettingJsonData = engine::Json{{"Deep", *cos_->TrapSettingJsonData}};
  // The loop takes off one level at a time: after 400 steps the value is the number 7 and no
  // longer a table, so depth and content are both checked.
  EXPECT_EQ(Run("local v, depth = COSDataManager.GetTrapData('Deep'), 0\n"
                "while type(v) == 'table' do v, depth = v[1], depth + 1 end\n"
                "return depth, v"),
            "int 400 | int 7");
  // Two nil results would also compare as equal in the table, so the buttons are checked here for
  // really being there.
  EXPECT_NE(IOUICommand::GetBtnFindMatch(), nullptr);
  EXPECT_EQ(IOUICommand::GetBtnFindMatch(), findMatch_);
  EXPECT_EQ(Run("return IOUICommand.GetBtnEnd() ~= nil"), "true");
  EXPECT_EQ(Run("return MetaManager.ScreenADTimer > 0"), "true");
}

// The rows share one scene and run in order. The one that changes the scene has to stay last,
// because the objects the other rows use belong to the old scene.
TEST_F(ScriptBindingsTest, OperationsHaveTheNativeEffect) {
  // Kept as a copy of the name, since the scene itself may be gone by the time it is compared.
  const std::string firstScene = app_->scenes().GetActiveScene()->name();
  UITrapPanel* trap1 = UITrapPanel::Find("Trap1");
  // The ShowPanel row needs a panel whose script is bound, and starting hidden is what makes its
  // opening visible.
  ASSERT_TRUE(trap1 && trap1->bound());
  ASSERT_FALSE(trap1->gameObject()->activeSelf()) << "hidden until opened";
  struct Case {
    const char* snippet;
    // The check receives the log captured while its own snippet ran.
    std::function<void(const engine::LogCapture&)> check;
  };
  // The advert rows tie each call to its id: the interstitial uses "Inster", 13, and the screen
  // video uses "Screen", 12.
  const Case cases[] = {
      {"MetaManager.ShowInsVideo()", [&](auto&) { EXPECT_EQ(kit_->requests.back(), "interstitial:13"); }},
      {"MetaManager.ShowScreenVideo()", [&](auto&) { EXPECT_EQ(kit_->requests.back(), "video:12"); }},
      {"IOToolSound.PlayEffect('IOClick')",
       [&](auto&) {
         // The effect's name must be on the list of those just played, and a second check for it
         // is then refused.
         EXPECT_EQ(sound_->EFXTimerName, std::vector<std::string>{"IOClick"});
         EXPECT_FALSE(sound_->CheckEFX("IOClick")) << "the repeat check ran, as for the native call";
       }},
      {"AudMgr.Find('AudMgr'):setMusicVolume(0.25)", [&](auto&) { EXPECT_FLOAT_EQ(music_->volume(), 0.25f); }},
      {"AudMgr.Find('AudMgr'):stopMusic()", [&](auto&) { EXPECT_FALSE(music_->isPlaying()); }},
      {"clicks = 0; IOUICommand.AddClick(IOUICommand.GetBtnFindMatch(), function() clicks = clicks + 1 end)",
       [&](auto&) {
         // The click comes from the native side and runs the Lua function, whose count is read
         // back through another snippet.
         findMatch_->Click();
         EXPECT_EQ(Run("return clicks"), "int 1");
       }},
      {"UIManager.ShowPanel('Trap1')", [&](auto&) { EXPECT_TRUE(trap1->gameObject()->activeSelf()); }},
      {"UIManager.ShowPanel('Trap3')",
       [&](const engine::LogCapture& log) {
         EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the scene has no trap panel \"Trap3\""));
       }},
      {"UIManager.ShowPanel('start')",
       [&](const engine::LogCapture& log) {
         // Waits as many frames as the "Match" row needs for its scene change, so a load started
         // by mistake would have shown.
         app_->StepFrames(3);
         EXPECT_EQ(app_->scenes().GetActiveScene()->name(), firstScene) << "names are compared exactly";
         EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UIManager.ShowPanel(\"start\"): not a panel name"));
       }},
      {"UIManager.ShowPanel('Match')",
       [&](auto&) {
         // The scene change is not immediate, so a few frames pass before the active scene is
         // read.
         app_->StepFrames(3);
         EXPECT_EQ(app_->scenes().GetActiveScene()->name(), "FrameMatching");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snippet);
    // A new capture for each row keeps a message from an earlier snippet from satisfying a later
    // check.
    engine::LogCapture log;
    Run(c.snippet);
    c.check(log);
  }
}

}  // namespace
