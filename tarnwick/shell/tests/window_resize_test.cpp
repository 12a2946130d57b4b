#include <tarnwick/shell/window_resize.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::shell::SizeConstants;
using tarnwick::shell::SizeF;
using tarnwick::shell::TableSizes;

SizeConstants desktop_base() {
  SizeConstants c;
  c.FONT_SIZE = 12.5;
  c.CARD_WIDTH = 65;
  c.CARD_HEIGHT = 100;
  c.overlap_step_width = 15;
  c.overlap_step_height = 15;
  return c;
}

struct Case {
  SizeF window;
  double scale, scale_x, scale_y;
};

TEST(WindowResizeTest, ScalesTheBaseSizesByTheWindowAgainstTheReference) {
  const SizeF reference{800, 600};
  const Case cases[] = {
      {{800, 600}, 1.0, 1.0, 1.0},      // the reference itself
      {{1600, 600}, 2.0, 2.0, 1.0},     // wider only: the larger ratio once both are at least 1
      {{400, 1200}, 0.5, 0.5, 2.0},     // narrower and taller: the smaller ratio
      {{1200, 540}, 0.9, 1.5, 0.9},     // ratios 1.5 and 0.9
      {{1280, 720}, 1.6, 1.6, 1.2},     // a desktop window
      {{720, 1280}, 0.9, 0.9, 2.1333},  // a phone held upright
  };
  for (const auto& c : cases) {
    const auto sizes = tarnwick::shell::resized_table_sizes(c.window, reference, desktop_base());
    ASSERT_TRUE(sizes) << c.window.width << "x" << c.window.height;
    EXPECT_NEAR(sizes->scale, c.scale, 1e-3);
    EXPECT_NEAR(sizes->scale_x, c.scale_x, 1e-3);
    EXPECT_NEAR(sizes->scale_y, c.scale_y, 1e-3);
    EXPECT_NEAR(sizes->font_size, 12.5 * c.scale, 1e-2);
    EXPECT_NEAR(sizes->card_width, 65 * c.scale_x, 1e-2);
    EXPECT_NEAR(sizes->card_height, 100 * c.scale_y, 1e-1);
    EXPECT_NEAR(sizes->overlap_step_width, 15 * c.scale_x, 1e-2);
    EXPECT_NEAR(sizes->overlap_step_height, 15 * c.scale_y, 1e-2);
  }
}

TEST(WindowResizeTest, ResizesNeverAccumulate) {
  const SizeF reference{800, 600};
  const auto once = tarnwick::shell::resized_table_sizes({1000, 700}, reference, desktop_base());
  tarnwick::shell::resized_table_sizes({300, 300}, reference, desktop_base());
  const auto again = tarnwick::shell::resized_table_sizes({1000, 700}, reference, desktop_base());
  EXPECT_EQ(once, again);
}

TEST(WindowResizeTest, AWindowWithoutAreaLeavesTheSizesAlone) {
  EXPECT_FALSE(tarnwick::shell::resized_table_sizes({0, 600}, {800, 600}, desktop_base()));
  EXPECT_FALSE(tarnwick::shell::resized_table_sizes({800, 0}, {800, 600}, desktop_base()));
}

TEST(WindowResizeTest, TheStartValuesAreTheBaseSizesAtScaleOne) {
  const TableSizes s = tarnwick::shell::base_table_sizes(desktop_base());
  EXPECT_EQ(s.scale, 1.0);
  EXPECT_EQ(s.scale_x, 1.0);
  EXPECT_EQ(s.font_size, 12.5);
  EXPECT_EQ(s.card_height, 100);
}

}  // namespace
