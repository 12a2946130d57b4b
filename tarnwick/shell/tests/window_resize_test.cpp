/*
 * Checks the arithmetic behind the table's sizes, its bands and its column widths against numbers
 * worked out by hand. The sizes are expected to depend only on the window, the reference and the
 * base values passed in, so a resize may not build on an earlier one. The later tests cover
 * phones, where least font and button heights override plain scaling.
 */
#include <tarnwick/shell/window_resize.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::shell::SizeConstants;
using tarnwick::shell::SizeF;
using tarnwick::shell::TableSizes;

// MIN_FONT_SIZE keeps its default here. That default must not hold back small fonts, as the 400 by
// 1200 window expects 12.5 * 0.5 = 6.25.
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
  // For 1280 by 720 the ratios are 1280 / 800 = 1.6 and 720 / 600 = 1.2; both are at least 1, so
  // the common scale is 1.6. For 720 by 1280 they are 0.9 and 2.1333, and the one below 1 decides.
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
    // The font follows the common scale, widths follow scale_x and heights scale_y. At 1280 by 720
    // that makes a font of 20 and a card of 104 by 120, so cards may change their proportions.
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
  // The result is dropped on purpose: had this small window left a trace, `again` would differ
  // from `once`.
  tarnwick::shell::resized_table_sizes({300, 300}, reference, desktop_base());
  const auto again = tarnwick::shell::resized_table_sizes({1000, 700}, reference, desktop_base());
  EXPECT_EQ(once, again);
}

TEST(WindowResizeTest, AWindowWithoutAreaLeavesTheSizesAlone) {
  // A zero in either direction gives an empty result instead of sizes of zero.
  EXPECT_FALSE(tarnwick::shell::resized_table_sizes({0, 600}, {800, 600}, desktop_base()));
  EXPECT_FALSE(tarnwick::shell::resized_table_sizes({800, 0}, {800, 600}, desktop_base()));
}

// Real phones held sideways, in pixels at their density: the window scales the table's font
// below 12 sp (to about 8 sp), which the phone's least font size stops.
TEST(WindowResizeTest, APhonesFontStopsAtItsLeastSize) {
  const struct {
    SizeF pixels;
    double density;
  } phones[] = {{{2340, 1080}, 2.75}, {{2532, 1170}, 3.0}, {{1280, 720}, 2.0}};
  // First phone: the reference is 2200 by 1650 pixels, so the height ratio 1080 / 1650 = 0.6545
  // decides. The font would be 34.375 * 0.6545 = 22.5 pixels, and the least size of 12 * 2.75 = 33
  // takes its place.
  for (const auto& p : phones) {
    SizeConstants base = desktop_base();
    base.FONT_SIZE = 12.5 * p.density;
    base.MIN_FONT_SIZE = 12 * p.density;
    const SizeF reference{800 * p.density, 600 * p.density};
    const auto sizes = tarnwick::shell::resized_table_sizes(p.pixels, reference, base);
    ASSERT_TRUE(sizes);
    // Makes sure that the minimum is really at work in this row; otherwise the next check would
    // prove nothing about it.
    EXPECT_LT(12.5 * sizes->scale, 12) << "the window alone would shrink it";
    EXPECT_DOUBLE_EQ(sizes->font_size, 12 * p.density) << p.pixels.width;
    // A larger window scales it up from there as before.
    const auto large = tarnwick::shell::resized_table_sizes(
        {reference.width * 2, reference.height * 2}, reference, base);
    // Twice the reference gives scale 2, and 12.5 * 2 = 25 is above the minimum, so the minimum
    // must not add to it.
    EXPECT_DOUBLE_EQ(large->font_size, 25 * p.density);
  }
}

TEST(WindowResizeTest, TheBandsGrowOnlyWhereAButtonWouldBeTooLow) {
  using tarnwick::shell::table_bands;
  const tarnwick::shell::TableBands fixed;
  EXPECT_EQ(table_bands(720, 7.2, 0), fixed) << "no least height: the layout's own fractions";
  EXPECT_EQ(table_bands(2000, 20, 40), fixed) << "a tall window holds the buttons already";
  const struct {
    double height, density;
  } phones[] = {{1080, 2.75}, {1170, 3.0}, {720, 2.0}, {390, 1.0}};
  // At height 390 and density 1 the gap is 3.9 and the least height 40. The top bar then needs (40
  // / 0.45 + 11.7) / 390, about 0.258 of the height, and the calling row (40 + 7.8) / 390, about
  // 0.123. The 1e-9 allows for rounding when a band is made exactly large enough.
  for (const auto& p : phones) {
    const double gap = 0.01 * p.height;
    const double least = 40 * p.density;
    const auto b = table_bands(p.height, gap, least);
    EXPECT_GE(0.45 * (b.top_bar * p.height - 3 * gap), least - 1e-9) << p.height;
    EXPECT_GE(b.calling_layout * p.height - 2 * gap, least - 1e-9) << p.height;
    // The two shares must fill what the fixed 0.4 leaves, so whatever the top bar gains is taken
    // from table_layout.
    EXPECT_NEAR(0.4 + b.table_layout + b.top_bar, 1.0, 1e-12)
        << "the middle row ends at the top bar";
    EXPECT_GT(b.table_layout, 0.2) << "room is left for the seats";
    EXPECT_NEAR(b.message_y, 0.25 + b.calling_layout - 0.015, 1e-12) << "as far into the row";
  }
}

TEST(WindowResizeTest, ColumnsWidenFromTheSpareRoomAsFarAsItGoes) {
  const struct {
    std::vector<double> widths, needed;
    double spare;
    std::vector<double> widened;
    double left;
  } cases[] = {
      {{0.1, 0.1}, {0.05, 0.1}, 0.2, {0.1, 0.1}, 0.2},      // wide enough: nothing moves
      {{0.1, 0.1}, {0.15, 0.12}, 0.2, {0.15, 0.12}, 0.13},  // from the spare room
      {{0.1, 0.1}, {0.2, 0.2}, 0.15, {0.2, 0.15}, 0.0},     // the room runs out
      {{0.1}, {0.3, 0.4}, 0.5, {0.3}, 0.3},                 // needs beyond the columns count not
  };
  // Taken by value because widen_to_fit changes the widths in place and the table is const.
  for (auto c : cases) {
    const double left = tarnwick::shell::widen_to_fit(c.widths, c.needed, c.spare);
    EXPECT_NEAR(left, c.left, 1e-12);
    ASSERT_EQ(c.widths.size(), c.widened.size());
    for (std::size_t i = 0; i < c.widths.size(); ++i) EXPECT_NEAR(c.widths[i], c.widened[i], 1e-12);
  }
}

TEST(WindowResizeTest, TheStartValuesAreTheBaseSizesAtScaleOne) {
  const TableSizes s = tarnwick::shell::base_table_sizes(desktop_base());
  // Compared without a tolerance: at scale one the base values must come through unchanged.
  EXPECT_EQ(s.scale, 1.0);
  EXPECT_EQ(s.scale_x, 1.0);
  EXPECT_EQ(s.font_size, 12.5);
  EXPECT_EQ(s.card_height, 100);
}

}  // namespace
