#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/ObjectDump.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// A component with one field of every serialised kind.
struct Probe : Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vector3 offset;
  Color tint;
  std::vector<int> list;
  std::vector<std::vector<float>> rows;
  std::map<std::string, float> weights;
  ObjectRef<GameObject> target;
  ObjectRef<Probe> partner;
  AssetRef<TextAsset> note;
  int awakeCount = 0;
  bool targetSeenInAwake = false;
  void Awake() override {
    ++awakeCount;
    targetSeenInAwake = static_cast<bool>(target);
  }
};

ARENA_COMPONENT(Probe) {
  type.Field("count", &Probe::count);
  type.Field("speed", &Probe::speed);
  type.Field("flag", &Probe::flag);
  type.Field("label", &Probe::label);
  type.Field("offset", &Probe::offset);
  type.Field("tint", &Probe::tint);
  type.Field("list", &Probe::list);
  type.Field("rows", &Probe::rows);
  type.Field("weights", &Probe::weights);
  type.Field("target", &Probe::target);
  type.Field("partner", &Probe::partner);
  type.Field("note", &Probe::note);
}

// Marks itself to be kept across scene loads, as the boot objects do.
struct Keeper : Component {
  void Awake() override { Object::DontDestroyOnLoad(gameObject()); }
};
ARENA_COMPONENT(Keeper) {}

const char* kMenuScene = R"({
  "objects": [
    { "name": "Main", "components": [ { "type": "Keeper" } ] },
    { "name": "Canvas", "children": [
        { "name": "StartPanel", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
            { "name": "btnStart", "active": false }
        ] }
    ] },
    { "name": "Probe", "components": [ {
        "type": "Probe", "count": 3, "speed": 2.5, "flag": true, "label": "你好",
        "offset": [1, 2, 3], "tint": "#FF000080", "list": [1, 2, 3], "rows": [[1, 2], [3]],
        "weights": { "a": 0.5, "b": 2 }, "target": "Canvas/StartPanel/btnStart",
        "partner": "Probe", "note": "Text/Note" } ] }
  ]
})";

const char* kArenaScene = R"({ "objects": [ { "name": "Arena" } ] })";

class SceneTest : public ::testing::Test {
 protected:
  testing_support::TestApp app{testing_support::Files{
      {"Scenes/Menu.json", kMenuScene}, {"Scenes/Arena.json", kArenaScene}, {"Text/Note.txt", "a note"}}};
};

TEST_F(SceneTest, FieldsOfEveryKindAreReadFromTheScene) {
  app->scenes().LoadSceneNow("Menu");
  GameObject* go = GameObject::Find("Probe");
  ASSERT_NE(go, nullptr);
  auto* p = go->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "你好");
  EXPECT_EQ(p->offset, Vector3(1, 2, 3));
  EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->rows.size(), 2u);
  EXPECT_EQ(p->rows[1], (std::vector<float>{3}));
  EXPECT_EQ(p->weights.at("b"), 2.0f);
  EXPECT_EQ(p->target->name(), "btnStart") << "references reach inactive objects of the file";
  EXPECT_EQ(p->partner.get(), p);
  ASSERT_TRUE(p->note);
  EXPECT_EQ(p->note->text(), "a note");
  EXPECT_TRUE(p->targetSeenInAwake) << "references are resolved before Awake";
  GameObject* panel = GameObject::Find("Canvas/StartPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SceneTest, ASceneChangeKeepsSurvivorsAndDropsTheRest) {
  app->scenes().LoadSceneNow("Menu");
  ObjectRef<GameObject> main(GameObject::Find("Main"));
  ObjectRef<GameObject> canvas(GameObject::Find("Canvas"));
  ASSERT_TRUE(main && canvas);

  auto op = app->scenes().LoadSceneAsync("Arena");
  bool arenaLiveInCallback = false;
  op->OnCompleted([&](AsyncOperation&) { arenaLiveInCallback = GameObject::Find("Arena") != nullptr; });
  EXPECT_TRUE(canvas) << "the switch waits for the end of the frame";
  EXPECT_FALSE(op->isDone());
  app->Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(arenaLiveInCallback);
  EXPECT_TRUE(main);
  EXPECT_FALSE(canvas);
  EXPECT_EQ(GameObject::Find("Main"), main.get());
  EXPECT_EQ(app->scenes().GetActiveScene()->name(), "Arena");
}

TEST_F(SceneTest, AFailedLoadKeepsTheOldSceneAndSaysWhy) {
  app->scenes().LoadSceneNow("Arena");
  LogCapture capture;
  bool called = false;
  auto op = app->scenes().LoadSceneAsync("Missing");
  op->OnCompleted([&](AsyncOperation&) { called = true; });
  app->Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(called);
  EXPECT_NE(op->error().find("Scenes/Missing"), std::string::npos) << op->error();
  EXPECT_NE(GameObject::Find("Arena"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Missing"));
}

TEST(AssetErrors, NameTheFileTheObjectAndTheField) {
  struct Case {
    std::string scene;
    std::vector<std::string> mustSay;
  };
  const Case cases[] = {
      {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"NoSuchType"}]}]}]})",
       {"Scenes/Bad.json", "\"A/B\"", "unknown component type \"NoSuchType\""}},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","speeed":1}]}]})",
       {"\"A\"", "component Probe", "unknown field \"speeed\""}},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","speed":"fast"}]}]})",
       {"\"A\"", "field \"speed\"", "expected a number, got string"}},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","count":1.5}]}]})",
       {"field \"count\"", "expected a whole number"}},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","list":[1,"x"]}]}]})",
       {"field \"list\"", "[1]", "expected a whole number"}},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","target":"Nowhere"}]}]})",
       {"field \"target\"", "no object at path \"Nowhere\""}},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","note":"Text/Absent"}]}]})",
       {"field \"note\"", "Text/Absent"}},
      {R"({"objects":[{"name":"A","position":[1,2]}]})", {"\"A\"", "\"position\"", "[x, y, z]"}},
      {R"({"objects":[{"name":"A","colour":1}]})", {"\"A\"", "unknown key \"colour\""}},
      {R"({"objects":[{"name":"A"}],)", {"Scenes/Bad.json", "not valid JSON"}},
  };
  for (const Case& c : cases) {
    testing_support::TestApp app(
        testing_support::Files{{"Scenes/Bad.json", c.scene}, {"Scenes/Good.json", kArenaScene}});
    app->scenes().LoadSceneNow("Good");
    try {
      app->scenes().LoadSceneNow("Bad");
      ADD_FAILURE() << "no error for " << c.scene;
    } catch (const AssetError& e) {
      for (const auto& s : c.mustSay)
        EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what() << " lacks " << s;
    }
    EXPECT_NE(GameObject::Find("Arena"), nullptr) << "a bad scene leaves the old one in place: " << c.scene;
    EXPECT_EQ(GameObject::Find("A"), nullptr) << "nothing of a bad file stays behind";
  }
}

TEST(AssetStore, RefusesPathsThatLeaveTheAssetsFolder) {
  testing_support::TestApp app(testing_support::Files{{"Text/Ok.txt", "fine"}});
  LogCapture capture;
  EXPECT_NE(app->assets().Load<TextAsset>("Text/Ok"), nullptr);
  for (const char* bad : {"../secret", "/etc/passwd", "Text/../../x", ""}) {
    EXPECT_EQ(app->assets().Load<TextAsset>(bad), nullptr) << bad;
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Refused resource path"));
}

const char* kBarTemplate = R"({
  "name": "HPBar",
  "components": [ { "type": "Probe", "count": 1, "target": "Fill" } ],
  "children": [ { "name": "Fill", "position": [0, 1, 0] } ]
})";

TEST(Templates, CopiesAreIndependentDeepCopies) {
  testing_support::TestApp app(testing_support::Files{{"Prefabs/HPBar.json", kBarTemplate}});
  auto tpl = app->assets().Require<Template>("Prefabs/HPBar");
  GameObject* parent = GameObject::Create("Arena");
  GameObject* a = Object::Instantiate(*tpl, {5, 0, 0}, Quaternion::identity(), parent->transform());
  GameObject* b = Object::Instantiate(*tpl);
  auto* pa = a->GetComponent<Probe>();
  auto* pb = b->GetComponent<Probe>();
  ASSERT_TRUE(pa && pb);
  pa->count = 99;
  a->transform()->Find("Fill")->SetLocalPosition({0, 5, 0});
  EXPECT_EQ(pb->count, 1);
  EXPECT_EQ(b->transform()->Find("Fill")->localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(pa->target.get(), a->transform()->Find("Fill")->gameObject()) << "each copy refers to its own child";
  EXPECT_EQ(pb->target.get(), b->transform()->Find("Fill")->gameObject());
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(a->transform()->position(), Vector3(5, 0, 0));
  EXPECT_EQ(pa->awakeCount, 1);

  // A copy of a live object copies its serialised state and keeps inner references inside.
  GameObject* c = Object::Instantiate(a);
  auto* pc = c->GetComponent<Probe>();
  EXPECT_EQ(pc->count, 99);
  EXPECT_EQ(pc->target.get(), c->transform()->Find("Fill")->gameObject());
  EXPECT_EQ(c->transform()->Find("Fill")->localPosition(), Vector3(0, 5, 0));
  pc->list.push_back(1);
  EXPECT_TRUE(pa->list.empty());
}

TEST(Templates, SceneObjectsCanBeTemplateInstancesWithOverrides) {
  testing_support::TestApp app(testing_support::Files{
      {"Prefabs/HPBar.json", kBarTemplate}, {"Scenes/S.json", R"({"objects":[{"template":"Prefabs/HPBar","name":"Bar1",
                                   "position":[0,3,0],"components":[{"type":"Probe","count":7}]}]})"}});
  app->scenes().LoadSceneNow("S");
  GameObject* bar = GameObject::Find("Bar1");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetComponents<Probe>().size(), 1u) << "the override patches the template's component";
  EXPECT_EQ(bar->GetComponent<Probe>()->count, 7);
  EXPECT_EQ(bar->transform()->position(), Vector3(0, 3, 0));
  EXPECT_EQ(GameObject::Find("Bar1/Fill")->transform()->position(), Vector3(0, 4, 0));
}

TEST(Templates, DumpWritesWhatLoadingReads) {
  testing_support::TestApp app(testing_support::Files{{"Prefabs/HPBar.json", kBarTemplate}});
  GameObject* a = Object::Instantiate(*app->assets().Require<Template>("Prefabs/HPBar"));
  Json dump = DumpObject(a);
  EXPECT_EQ(dump["components"][0]["type"], "Probe");
  EXPECT_EQ(dump["components"][0]["target"], "HPBar/Fill");
  EXPECT_EQ(dump["children"][0]["name"], "Fill");
}

// A template is read into a plan at its first instance, and the plan is kept for the next
// ones: every key of the file lands, in its order, on each instance alike.
const char* kRichTemplate = R"({
  "name": "Tower", "layer": 3, "tag": "Tower", "rotation": [0, 45, 0], "scale": [2, 2, 2],
  "components": [ { "type": "Probe", "count": 4, "label": "top", "target": "Base/Flag", "partner": ".",
                    "enabled": false, "note": "Text/Note" } ],
  "children": [
    { "name": "Base", "position": [0, 1, 0], "children": [ { "name": "Flag", "active": false } ] },
    { "template": "Prefabs/HPBar", "name": "Bar", "position": [0, 3, 0],
      "components": [ { "type": "Probe", "count": 9 } ] },
    { "template": "Prefabs/HPBar" }
  ]
})";

TEST(Templates, EveryInstanceOfATemplateIsBuiltAlikeFromItsKeptPlan) {
  testing_support::TestApp app(testing_support::Files{
      {"Prefabs/Tower.json", kRichTemplate}, {"Prefabs/HPBar.json", kBarTemplate}, {"Text/Note.txt", "a note"}});
  auto tpl = app->assets().Require<Template>("Prefabs/Tower");
  GameObject* first = Object::Instantiate(*tpl);
  const auto* plan = tpl->plan().get();
  ASSERT_NE(plan, nullptr);
  GameObject* second = Object::Instantiate(*tpl);
  EXPECT_EQ(tpl->plan().get(), plan) << "the plan is kept";
  EXPECT_EQ(DumpObject(second), DumpObject(first));

  for (GameObject* go : {first, second}) {
    EXPECT_EQ(go->name(), "Tower");
    EXPECT_EQ(go->layer, 3);
    EXPECT_EQ(go->tag, "Tower");
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    Transform* flag = go->transform()->Find("Base/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->parent()->localPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(flag->gameObject()->activeSelf());
    auto* probe = go->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->label, "top");
    EXPECT_EQ(probe->target.get(), flag->gameObject()) << "each instance refers to its own child";
    EXPECT_EQ(probe->partner.get(), probe);
    ASSERT_TRUE(probe->note);
    EXPECT_EQ(probe->note->text(), "a note");
    GameObject* bar = go->transform()->Find("Bar")->gameObject();
    EXPECT_EQ(bar->transform()->localPosition(), Vector3(0, 3, 0));
    ASSERT_EQ(bar->GetComponents<Probe>().size(), 1u) << "the override patches the inner template's component";
    EXPECT_EQ(bar->GetComponent<Probe>()->count, 9);
    EXPECT_NE(go->transform()->Find("HPBar"), nullptr) << "an instance without a name keeps its template's";
  }
}

TEST(Templates, AnInstanceOfABadTemplateSaysWhatAndWhereAndLeavesNothing) {
  struct Case {
    std::string tpl;
    std::vector<std::string> mustSay;
  };
  const Case cases[] = {
      // Found as each instance is built.
      {R"({"name":"T","children":[{"name":"A","components":[{"type":"Probe","speed":"fast"}]}]})",
       {"Prefabs/Bad.json", "\"T/A\"", "component Probe", "field \"speed\"", "expected a number, got string"}},
      {R"({"name":"T","components":[{"type":"Probe","target":"Nowhere"}],"children":[{"name":"A"}]})",
       {"\"T\"", "field \"target\"", "no object at path \"Nowhere\""}},
      {R"({"name":"T","children":[{"template":"Prefabs/Absent"}]})", {"\"T/?\"", "Prefabs/Absent"}},
      // Found as the template is read, at each attempt.
      {R"({"name":"T","children":[{"name":"A","colour":1}]})", {"\"T/A\"", "unknown key \"colour\""}},
      {R"({"name":"T","components":[{"type":"NoSuchType"}]})", {"\"T\"", "unknown component type \"NoSuchType\""}},
      {R"({"name":"T","position":[1,2]})", {"\"T\"", "\"position\"", "[x, y, z]"}},
  };
  for (const Case& c : cases) {
    testing_support::TestApp app(testing_support::Files{{"Prefabs/Bad.json", c.tpl}});
    auto tpl = app->assets().Require<Template>("Prefabs/Bad");
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        Object::Instantiate(*tpl);
        ADD_FAILURE() << "no error for " << c.tpl;
      } catch (const AssetError& e) {
        for (const auto& s : c.mustSay)
          EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what() << " lacks " << s;
      }
      EXPECT_EQ(GameObject::Find("T"), nullptr) << "nothing of a failed instance stays behind: " << c.tpl;
    }
  }
}

}  // namespace
