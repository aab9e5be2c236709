// Where the desktop's key help may lie: a corner of the screen no widget covers.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/ClearCorner.h"

using engine::ClearCorner;
using engine::Rect;

namespace {

TEST(ClearCorner, TakesTheFirstCornerNoWidgetOverlaps) {
  const engine::Vector2 strip{400, 30}, screen{1280, 720};
  struct Case {
    const char* what;
    std::vector<Rect> widgets;
    std::optional<Rect> expected;
  } cases[] = {
      {"nothing on screen", {}, Rect(0, 0, 400, 30)},
      {"a button just above the strip", {Rect(0, 30, 200, 60)}, Rect(0, 0, 400, 30)},
      {"a button in the bottom-left corner", {Rect(50, 10, 100, 40)}, Rect(880, 0, 400, 30)},
      {"both bottom corners taken", {Rect(50, 10, 100, 40), Rect(1200, 0, 80, 80)}, Rect(0, 690, 400, 30)},
      {"a bar across the whole bottom and the top-left",
       {Rect(0, 0, 1280, 5), Rect(0, 700, 10, 20)},
       Rect(880, 690, 400, 30)},
      {"every corner taken", {Rect(0, 0, 1280, 40), Rect(0, 680, 1280, 40)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClearCorner(strip, screen, c.widgets), c.expected);
  }
}

}  // namespace
