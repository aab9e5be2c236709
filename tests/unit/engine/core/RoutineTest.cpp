#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "tests/support/EscapedExceptions.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

struct Blinker : Component {
  std::vector<std::string> log;
  bool ready = false;

  Routine WaitSeconds(float s) {
    log.push_back("begin");
    co_await WaitForSeconds(s);
    log.push_back("after " + std::to_string(Time::frameCount()));
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      log.push_back("frame " + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
  }
  Routine Until() {
    co_await WaitUntil([this] { return ready; });
    log.push_back("ready at " + std::to_string(Time::frameCount()));
  }
  Routine Outer() {
    RoutineId inner = StartRoutine(WaitSeconds(0.05f));
    co_await WaitForRoutine(inner);
    log.push_back("outer done");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken routine");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // 0.02 s frames.
  testing_support::TestApp app{{}, 1, 0.02};
  Blinker* b = GameObject::Create("Blinker")->AddComponent<Blinker>();
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenWaitsGameSeconds) {
  b->StartRoutine(b->WaitSeconds(0.1f));
  EXPECT_EQ(b->log, (std::vector<std::string>{"begin"}));
  app->StepFrames(4);
  EXPECT_EQ(b->log.size(), 1u) << "0.08 s have passed";
  app->Step();
  ASSERT_EQ(b->log.size(), 2u);
  EXPECT_EQ(b->log[1], "after 5");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  b->StartRoutine(b->Frames());
  app->StepFrames(5);
  EXPECT_EQ(b->log, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
  EXPECT_EQ(app->routines().count(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  b->StartRoutine(b->Until());
  app->StepFrames(3);
  EXPECT_TRUE(b->log.empty());
  b->ready = true;
  app->Step();
  EXPECT_EQ(b->log, (std::vector<std::string>{"ready at 4"}));
}

TEST_F(RoutineTest, WaitsForAnotherRoutine) {
  b->StartRoutine(b->Outer());
  app->StepFrames(3);
  EXPECT_EQ(b->log.back(), "after 3");
  app->Step();
  EXPECT_EQ(b->log.back(), "outer done");
}

TEST_F(RoutineTest, EndsWithItsComponentAndWithDeactivation) {
  b->StartRoutine(b->Frames());
  b->gameObject()->SetActive(false);
  EXPECT_EQ(app->routines().count(), 0u);
  b->gameObject()->SetActive(true);
  b->StartRoutine(b->Frames());
  Object::Destroy(b->gameObject());
  app->StepFrames(3);
  EXPECT_EQ(app->routines().count(), 0u);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
  RoutineId id = b->StartRoutine(b->Frames());
  b->StopRoutine(id);
  app->StepFrames(3);
  EXPECT_EQ(b->log, (std::vector<std::string>{"frame 0"}));
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineWithALogLine) {
  testing_support::AllowEscapedExceptions allow;
  LogCapture capture;
  b->StartRoutine(b->Throws());
  app->StepFrames(2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken routine"));
  EXPECT_EQ(app->routines().count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsStartNoRoutine) {
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(b->StartRoutine(b->Frames()));
  EXPECT_TRUE(b->log.empty());
}

}  // namespace
