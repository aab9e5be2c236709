#include "tests/support/EscapedExceptions.h"

#include <gtest/gtest.h>

#include "engine/core/HookGuard.h"

namespace testing_support {
namespace {

// Escapes counted inside the allowing scopes of the running test.
std::uint64_t g_allowed = 0;

class EscapedExceptionsFail : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    before_ = engine::EscapedExceptionCount();
    g_allowed = 0;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::uint64_t escaped = engine::EscapedExceptionCount() - before_ - g_allowed;
    EXPECT_EQ(escaped, 0u) << "exceptions escaped a hook during this test (see the [error] lines)";
  }
  std::uint64_t before_ = 0;
};

[[maybe_unused]] const bool kInstalled =
    (::testing::UnitTest::GetInstance()->listeners().Append(new EscapedExceptionsFail), true);

}  // namespace

AllowEscapedExceptions::AllowEscapedExceptions() : before_(engine::EscapedExceptionCount()) {}
AllowEscapedExceptions::~AllowEscapedExceptions() { g_allowed += engine::EscapedExceptionCount() - before_; }

}  // namespace testing_support
