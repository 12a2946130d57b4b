#include <widgetry/check_box_geometry.h>

#include <gtest/gtest.h>

namespace {

TEST(CheckBoxGeometryTest, BorderAndInsetGrowWithTheShorterSide) {
  struct Case {
    double w, h, density, border, pad;
  };
  // dp 1 and 2: a 32 dp box has a 2 dp border and a 5.76 dp inset; 64 dp doubles the border;
  // 64 x 32 follows the shorter side; a box of 0 counts as 1 px; the border never drops below 1.
  for (const Case& c : {Case{32, 32, 1, 2, 5.76}, Case{64, 64, 2, 4, 11.52},
                        Case{64, 32, 1, 2, 5.76}, Case{0, 0, 1, 1, 0.18}, Case{8, 8, 1, 1, 1.44}}) {
    const auto g = widgetry::check_box_geometry({0, 0, c.w, c.h}, 2.0, 0.18, c.density);
    EXPECT_DOUBLE_EQ(g.border_width, c.border);
    EXPECT_DOUBLE_EQ(g.pad, c.pad);
    EXPECT_DOUBLE_EQ(g.tick_width, 1.2 * c.border);
  }
}

TEST(CheckBoxGeometryTest, TickStretchesWithItsFrame) {
  const auto g = widgetry::check_box_geometry({10, 20, 64, 32}, 2.0, 0.18, 1);
  EXPECT_DOUBLE_EQ(g.frame.x, 15.76);
  EXPECT_DOUBLE_EQ(g.frame.w, 64 - 2 * 5.76);
  EXPECT_DOUBLE_EQ(g.frame.h, 32 - 2 * 5.76);
  const double fw = g.frame.w, fh = g.frame.h;
  EXPECT_DOUBLE_EQ(g.tick[0].x, 15.76 + 0.1 * fw);
  EXPECT_DOUBLE_EQ(g.tick[0].y, 25.76 + 0.45 * fh);
  EXPECT_DOUBLE_EQ(g.tick[1].x, 15.76 + 0.38 * fw);
  EXPECT_DOUBLE_EQ(g.tick[1].y, 25.76 + 0.2 * fh);
  EXPECT_DOUBLE_EQ(g.tick[2].x, 15.76 + 0.9 * fw);
  EXPECT_DOUBLE_EQ(g.tick[2].y, 25.76 + 0.8 * fh);
}

}  // namespace
