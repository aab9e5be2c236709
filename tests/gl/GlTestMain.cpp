// The drawing tests run on a virtual display of their own, so they need no screen and no
// xvfb-run around them: each test program starts Xvfb and points Mesa's software
// rasteriser at it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/VirtualDisplay.h"

namespace {

class VirtualDisplayEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    try {
      display_ = engine::VirtualDisplay::Start(1280, 720);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
  void TearDown() override { display_.reset(); }

 private:
  std::unique_ptr<engine::VirtualDisplay> display_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new VirtualDisplayEnvironment);
  return RUN_ALL_TESTS();
}
