// Every test starts, and leaves, with the process-wide game state as it was at start: one
// reset of every holder that registered with ProcessState, before each test and after it, so
// no test depends on what an earlier one left behind.
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"

namespace testing_support {
namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::Reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { engine::ProcessState::Reset(); }
};

[[maybe_unused]] const bool kInstalled =
    (::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState), true);

}  // namespace
}  // namespace testing_support
