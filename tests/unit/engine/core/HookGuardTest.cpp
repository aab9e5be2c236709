// Game code that throws fails only the call it was in: the engine reports it once, naming the
// object, the component and the hook, and the frame goes on for everything else.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"
#include "tests/support/EscapedExceptions.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// Throws from the one hook named in `failing`; counts the calls of every hook.
struct HookThrower : Component {
  std::string failing;
  std::vector<std::string> calls;
  void Hook(const char* name) {
    calls.push_back(name);
    if (failing == name) throw std::runtime_error(std::string("bad data in ") + name);
  }
  void Awake() override { Hook("Awake"); }
  void OnEnable() override { Hook("OnEnable"); }
  void Start() override { Hook("Start"); }
  void FixedUpdate() override { Hook("FixedUpdate"); }
  void Update() override { Hook("Update"); }
  void LateUpdate() override { Hook("LateUpdate"); }
  void OnDisable() override { Hook("OnDisable"); }
  void OnDestroy() override { Hook("OnDestroy"); }
};
ARENA_COMPONENT_NAMED(HookThrower, "HookThrower") {}

struct Bystander : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

int Count(const std::vector<std::string>& calls, const std::string& hook) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), hook));
}

TEST(HookGuard, AThrowingHookIsReportedOnceAndTheFrameGoesOn) {
  for (const char* hook :
       {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    testing_support::TestApp app({}, 1, 0.02);
    testing_support::AllowEscapedExceptions allow;
    LogCapture log;
    GameObject* go = GameObject::Create("Crate");
    auto* bystander = go->AddComponent<Bystander>();
    GameObject* thrower = GameObject::Create("Fighter");
    // Awake runs as the component is added, so the hook to fail is set before that.
    auto made = std::make_unique<HookThrower>();
    made->failing = hook;
    made->SetHookMask(Component::HookMaskOf<HookThrower>());
    auto* t = static_cast<HookThrower*>(thrower->AttachComponent(std::move(made)));
    app->StepFrames(3);
    thrower->SetActive(false);
    thrower->SetActive(true);
    app->StepFrames(2);
    std::vector<std::string> calls = t->calls;
    Object::Destroy(thrower);
    app->Step();

    EXPECT_EQ(bystander->updates, 6);
    // Later hooks still ran, and a per-frame hook failed on every frame but stopped nothing.
    EXPECT_EQ(Count(calls, "Update"), 5);
    EXPECT_EQ(Count(calls, "Start"), 1);
    const auto errors = log.Messages(LogLevel::Error);
    const std::string expected = std::string(hook) + " of HookThrower on \"Fighter\" threw: bad data in " + hook;
    int reports = 0;
    for (const auto& e : errors) reports += e.find(expected) != std::string::npos;
    const int times =
        std::string(hook) == "Update" || std::string(hook) == "LateUpdate" || std::string(hook) == "FixedUpdate" ? 5
        : std::string(hook) == "OnEnable"                                                                        ? 2
        : std::string(hook) == "OnDisable"                                                                       ? 2
                                                                                                                 : 1;
    EXPECT_EQ(reports, times) << (errors.empty() ? "no error" : errors.front());
    EXPECT_EQ(static_cast<int>(errors.size()), times);
  }
}

TEST(HookGuard, HandlersRoutinesAndStateBehavioursThatThrowFailAlone) {
  struct Handlers : Component {
    int good = 0;
    void Awake() override {
      RegisterHandler("OnAniBad", [](const EventArgs& e) { throw std::out_of_range("strike " + e.stringParameter); });
      RegisterHandler("OnAniGood", [this](const EventArgs&) { ++good; });
    }
  };
  struct Failing : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override { throw 42; }
  };
  static const bool registered = BehaviourRegistry::Instance().Register<Failing>(
      "HookGuardFailingBehaviour", [](TypeBuilder<Failing, StateMachineBehaviour>&) {});
  (void)registered;

  testing_support::TestApp app({}, 1, 0.05);
  testing_support::AllowEscapedExceptions allow;
  LogCapture log;
  GameObject* go = GameObject::Create("Fighter");
  auto* handlers = go->AddComponent<Handlers>();
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(AnimatorController::FromJson(Json::parse(R"({ "states": [
    { "name": "swing", "behaviours": [ { "type": "HookGuardFailingBehaviour" } ],
      "clip": { "length": 1, "loop": true, "events": [
        { "time": 0.1, "functionName": "OnAniBad", "string": "Circle" },
        { "time": 0.2, "functionName": "OnAniGood" } ] } } ] })"),
                                                       "swing.json"));
  struct Looping : Component {
    int resumed = 0;
    Routine Throws() {
      co_await NextFrame();
      throw std::invalid_argument("no such spawn point");
    }
    Routine BadWait() {
      co_await WaitUntil([]() -> bool { throw std::logic_error("the condition read a destroyed cache"); });
      ++resumed;
    }
  };
  auto* looping = go->AddComponent<Looping>();
  looping->StartRoutine(looping->Throws());
  looping->StartRoutine(looping->BadWait());
  app->StepFrames(25);

  EXPECT_EQ(handlers->good, 2) << "the event after the bad one still fired, on both passes";
  EXPECT_EQ(looping->resumed, 0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("swing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnAniBad of "));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "on \"Fighter\" threw: strike Circle (std::out_of_range)"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "OnStateEnter of HookGuardFailingBehaviour in state \"swing\" of Animator on \"Fighter\" "
                           "threw: an exception of type int"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "A routine (now ended) of "));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "threw: no such spawn point"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The wait condition of a routine (now ended) of "));
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 5u) << "two bad events, one entry, one routine, one condition";
}

}  // namespace
