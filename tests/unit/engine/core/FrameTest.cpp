#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

struct StepCounter : Component {
  int fixedSteps = 0;
  int updates = 0;
  float lastFixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    lastFixedDelta = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

TEST(FixedStep, AccumulatorGivesRepeatableStepCounts) {
  struct Case {
    double frameTime;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0 / 60.0, 60, 50},                  // one second of 60 Hz frames
      {1.0 / 60.0, 3, 2},                    // 0.05 s: two steps, 0.01 s carried over
      {1.0 / 30.0, 30, 50}, {0.02, 10, 10},  // exactly one step per frame, none lost to rounding
      {0.005, 8, 2},
  };
  for (const Case& c : cases) {
    testing_support::TestApp app({}, 1, c.frameTime);
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    app->StepFrames(c.frames);
    EXPECT_EQ(counter->fixedSteps, c.expectedSteps) << "frame time " << c.frameTime << " x " << c.frames;
    EXPECT_EQ(counter->updates, c.frames);
    EXPECT_EQ(counter->lastFixedDelta, 0.02f) << "inside FixedUpdate the frame time is the fixed step";
    EXPECT_EQ(app->time().frameCount(), c.frames);
  }
}

TEST(FixedStep, ALongStallIsNotCaughtUpInFull) {
  testing_support::TestApp app({}, 1, 5.0);
  auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
  app->Step();
  EXPECT_EQ(counter->fixedSteps, static_cast<int>(Application::kMaxFrameTime / 0.02 + 1e-6));
}

// From its first fixed step, waits a tenth of a second and notes the frame it ends on.
struct FixedWaiter : Component {
  long long endedOnFrame = -1;
  bool started = false;
  void FixedUpdate() override {
    if (!std::exchange(started, true)) StartRoutine(Wait());
  }
  Routine Wait() {
    co_await WaitForSeconds(0.1f);
    endedOnFrame = Time::frameCount();
  }
};

TEST(FixedStep, AlignedStepsFallTheSameWhateverFrameTheyStartOn) {
  // Fixed steps per frame for a second of 60 Hz frames after the alignment, which comes after
  // `framesBefore` frames, and the frame (counted from it) on which a wait begun in the first
  // fixed step ends.
  auto stepsPerFrame = [](int framesBefore) {
    testing_support::TestApp app({}, 1, 1.0 / 60.0);
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    app->StepFrames(framesBefore);
    app->AlignFixedSteps();
    auto* waiter = GameObject::Create("Waiter")->AddComponent<FixedWaiter>();
    std::vector<int> steps;
    for (int i = 0; i < 60; ++i) {
      const int before = counter->fixedSteps;
      app->Step();
      steps.push_back(counter->fixedSteps - before);
    }
    steps.push_back(static_cast<int>(waiter->endedOnFrame - framesBefore));
    return steps;
  };
  const std::vector<int> fromTheStart = stepsPerFrame(0);
  EXPECT_EQ(fromTheStart.front(), 0) << "a whole step's time passes before the first";
  for (int framesBefore : {1, 2, 3, 4, 5, 301}) EXPECT_EQ(stepsPerFrame(framesBefore), fromTheStart) << framesBefore;
}

TEST(GameTime, TimeScaleZeroPausesTheFixedSteps) {
  testing_support::TestApp app({}, 1, 0.02);
  auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
  app->time().timeScale = 0.0f;
  app->StepFrames(5);
  EXPECT_EQ(counter->fixedSteps, 0);
  EXPECT_EQ(counter->updates, 5);
  EXPECT_EQ(Time::time(), 0.0f);
}

TEST(RandomService, RangesKeepTheirBounds) {
  RandomService rng(42);
  bool sawLow = false, sawHighMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7) << "the upper bound of an integer range is excluded";
    sawLow |= v == 3;
    sawHighMinusOne |= v == 6;
    float f = rng.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHighMinusOne);
  EXPECT_EQ(rng.Range(5, 5), 5) << "an empty range gives its low end";
  EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomService, TheSameSeedGivesTheSameSequence) {
  RandomService a(7), b(7), c(8);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 20; ++i) {
    sa.push_back(a.Range(0, 1000));
    sb.push_back(b.Range(0, 1000));
    sc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  std::vector<int> deck{1, 2, 3, 4, 5, 6, 7, 8};
  auto d1 = deck, d2 = deck;
  RandomService s1(99), s2(99);
  std::shuffle(d1.begin(), d1.end(), s1.generator());
  std::shuffle(d2.begin(), d2.end(), s2.generator());
  EXPECT_EQ(d1, d2);
}

TEST(RandomService, AStreamDrawsTheSameWhateverWasDrawnBeforeIt) {
  auto draws = [](RandomService& r) {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) out.push_back(r.Range(0, 1000));
    return out;
  };
  RandomService quiet(42), busy(42), otherSeed(43);
  for (int i = 0; i < 37; ++i) busy.Range(0, 10);
  quiet.StartStream(2);
  busy.StartStream(2);
  otherSeed.StartStream(2);
  const std::vector<int> second = draws(quiet);
  EXPECT_EQ(draws(busy), second);
  EXPECT_NE(draws(otherSeed), second);
  EXPECT_EQ(busy.seed(), 42u) << "the run keeps its seed";
  busy.StartStream(3);
  EXPECT_NE(draws(busy), second);
  // A stream is not the run itself started again.
  RandomService run(42);
  EXPECT_NE(draws(run), second);
}

TEST(RandomService, ApplicationSeedReachesTheStaticFacade) {
  std::vector<int> first, second;
  {
    testing_support::TestApp app({}, 555);
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 100));
  }
  {
    testing_support::TestApp app({}, 555);
    for (int i = 0; i < 10; ++i) second.push_back(Random::Range(0, 100));
  }
  EXPECT_EQ(first, second);
}

}  // namespace
