#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

std::vector<std::string>* g_journal = nullptr;

// Writes every hook it sees to the journal, tagged with its label.
struct Recorder : Component {
  std::string label = "R";
  void Note(const char* hook) {
    if (g_journal) g_journal->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { g_journal = &journal; }
  ~LifecycleTest() override { g_journal = nullptr; }
  Recorder* Add(GameObject* go, std::string label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
  }
  std::vector<std::string> journal;
  // 0.02 s frames: exactly one fixed step each.
  testing_support::TestApp app{{}, 1, 0.02};
};

TEST_F(LifecycleTest, HooksRunInTheFrameOrder) {
  GameObject* go = GameObject::Create("Obj");
  Add(go, "R");
  EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  journal.clear();
  app->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
  journal.clear();
  Object::Destroy(go);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  app->Step();
  // Once marked it gets no more updates; its hooks run when the frame ends.
  EXPECT_EQ(journal, (std::vector<std::string>{"R.OnDisable", "R.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
  GameObject* go = GameObject::Create("Sleeper");
  go->SetActive(false);
  Add(go, "R");
  app->Step();
  EXPECT_TRUE(journal.empty());
  go->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  journal.clear();
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"R.OnDisable", "R.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButItsNeighboursDo) {
  GameObject* go = GameObject::Create("Obj");
  Recorder* a = Add(go, "A");
  Add(go, "B");
  a->SetEnabled(false);
  journal.clear();
  app->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}));
  a->SetEnabled(true);
  EXPECT_EQ(journal.back(), "A.OnEnable");
  journal.clear();
  app->Step();
  EXPECT_EQ(journal.front(), "A.Start") << "Start waits until the component is first enabled";
}

TEST_F(LifecycleTest, DestroyedObjectsReadAsNullThroughObjectRef) {
  GameObject* go = GameObject::Create("Target");
  Recorder* r = Add(go, "R");
  ObjectRef<GameObject> goRef(go);
  ObjectRef<Recorder> compRef(r);
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(go->transform());
  ObjectRef<GameObject> childRef(child);

  Object::Destroy(go);
  EXPECT_TRUE(goRef) << "still there until the end of the frame";
  EXPECT_TRUE(go->IsDestroyPending());
  app->Step();
  EXPECT_FALSE(goRef);
  EXPECT_EQ(compRef.get(), nullptr);
  EXPECT_TRUE(childRef == nullptr) << "children go with their parent";
  EXPECT_EQ(GameObject::Find("Target"), nullptr);
}

// Destroyed objects are freed in batches, not swept for on every frame: a long fight that
// makes and ends effects all the time keeps the world's list near what is alive.
TEST_F(LifecycleTest, ObjectsDestroyedFrameAfterFrameAreFreedInBatches) {
  World& world = app->world();
  const size_t before = world.objectCount();
  std::vector<GameObject*> standing;
  for (int i = 0; i < 100; ++i) standing.push_back(GameObject::Create("Standing"));
  size_t most = 0;
  for (int frame = 0; frame < 500; ++frame) {
    Object::Destroy(GameObject::Create("Spark"));
    app->Step();
    most = std::max(most, world.objectCount());
  }
  EXPECT_LE(most, (before + 101) * 8 / 7 + 1) << "the dead stay under an eighth of all";
  EXPECT_GT(most, before + 101) << "not freed one by one";
  EXPECT_EQ(GameObject::Find("Spark"), nullptr);
  for (GameObject* go : standing) Object::Destroy(go);
  app->Step();
  EXPECT_LE(world.objectCount(), before + 1) << "freed once they are many";
}

TEST_F(LifecycleTest, DestroyAfterADelayWaitsForGameTime) {
  GameObject* go = GameObject::Create("Fx");
  ObjectRef<GameObject> ref(go);
  Object::Destroy(go, 0.1f);  // five frames of 0.02 s
  for (int i = 0; i < 4; ++i) app->Step();
  EXPECT_TRUE(ref);
  app->Step();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("Obj");
  Recorder* a = Add(go, "A");
  Add(go, "B");
  app->Step();
  journal.clear();
  Object::Destroy(a);
  app->Step();
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(go->GetComponent<Recorder>()->label, "B");
  EXPECT_NE(std::find(journal.begin(), journal.end(), "A.OnDestroy"), journal.end());
}

TEST_F(LifecycleTest, MessagesReachNamedHandlersOnEveryComponent) {
  GameObject* go = GameObject::Create("Fighter");
  Recorder* a = Add(go, "A");
  Recorder* b = Add(go, "B");
  std::vector<std::string> got;
  a->RegisterHandler("OnAniAttackTriEvent", [&](const EventArgs& e) { got.push_back("A:" + e.stringParameter); });
  b->RegisterHandler("OnAniAttackTriEvent",
                     [&](const EventArgs& e) { got.push_back("B:" + std::to_string(e.intParameter)); });
  EXPECT_TRUE(go->SendMessage("OnAniAttackTriEvent", EventArgs{"circle", 3, 1.5f}));
  EXPECT_FALSE(go->SendMessage("NoOneListens"));
  EXPECT_EQ(got, (std::vector<std::string>{"A:circle", "B:3"}));
}

}  // namespace
