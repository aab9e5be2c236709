// Ctrl-C and kill: the first signal asks the frame loop to stop and runs the stop action.
#include <gtest/gtest.h>

#include <csignal>

#include "engine/platform/StopSignals.h"
#include "engine/script/LuaVM.h"

namespace {

TEST(StopSignals, TheFirstSignalAsksToStopAndInterruptsTheScripts) {
  for (int sig : {SIGTERM, SIGINT}) {
    engine::StopSignals::Install([]() noexcept { engine::LuaVM::InterruptAll(); });
    EXPECT_FALSE(engine::StopSignals::requested());
    std::raise(sig);
    EXPECT_TRUE(engine::StopSignals::requested());
    EXPECT_EQ(engine::StopSignals::signal(), sig);
    EXPECT_TRUE(engine::LuaVM::interrupted());
    // Disarmed at once, so the grace timer never ends this test program.
    engine::StopSignals::Reset();
    engine::LuaVM::ResumeAfterInterrupt();
    EXPECT_FALSE(engine::StopSignals::requested());
  }
}

}  // namespace
