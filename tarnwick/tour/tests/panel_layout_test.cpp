/*
 * Checks the panel and arrow arithmetic against numbers worked out by hand, without a window or a
 * clock. Most cases go through lay_out, which fixes the pad at 12 and the font size at 20 and
 * replaces the text measurement with a constant height. The panel tests cover sizes, then
 * placement, then the boxes inside; the arrow tests use directions that are easy to follow, and
 * the last one feeds a computed layout into the arrow. Boxes have y upwards, so a panel below its
 * target has the smaller y.
 */
#include <tarnwick/tour/panel_layout.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnwick::tour::arrow_geometry;
using tarnwick::tour::layout_panel;
using tarnwick::tour::PanelInput;
using tarnwick::tour::PanelLayout;
using tarnwick::tour::PanelLocation;
using tarnwick::tour::Point;
using widgetry::BoxF;

constexpr PanelLocation BELOW = PanelLocation::bottom;
constexpr PanelLocation ABOVE = PanelLocation::top;
// Room for rounding in products such as 0.82 * 456; results that come out exact are compared with
// EXPECT_EQ.
constexpr double EPS = 1e-9;

// A one-line message: lower than the two font sizes the label keeps at least.
PanelLayout lay_out(BoxF overlay, BoxF target, PanelLocation asked, double text_h = 20,
                    double density = 1) {
  // Positional, in the order of PanelInput's fields: overlay, target, pad, location, font size,
  // density. Reordering those fields would change what these numbers mean; min_button_height keeps
  // its default of 0.
  const PanelInput in{overlay, target, 12, asked, 20, density};
  // The width passed in is ignored, so the label's height does not depend on the panel's width
  // here.
  return layout_panel(in, [text_h](double) { return text_h; });
}

// The first three are the input, the rest the expected sizes in pixels.
struct Widths {
  double w, h, density;
  double avail_w, panel_w, inner_w, btn_h, btn_w, spacing;
};

TEST(PanelLayout, TheSizesFollowTheWindowWithinTheirBounds) {
  // First row: 0.6 * 800 - 24 = 456, 0.82 * 456 = 373.92, less 4 is 369.92. The buttons are capped
  // at 1.2 and 4 font sizes, 24 and 80, and 0.012 * 600 = 7.2 is capped at a spacing of 4. In the
  // last row 0.06 * 360 = 21.6 lies between the font size 20 and 24, and so is used as it is.
  const std::vector<Widths> cases = {
      {800, 600, 1, 456, 373.92, 369.92, 24, 80, 4},
      // The floor of the available width, and a panel narrower than dp(100) to fit in it.
      {100, 200, 1, 40, 40, 36, 20, 40, 2.4},
      {200, 300, 1, 96, 96, 92, 20, 40, 3.6},
      {300, 1000, 1, 156, 127.92, 123.92, 24, 40, 4},
      {1280, 720, 1, 744, 610.08, 606.08, 24, 80, 4},
      // Two pixels to the dp, as on a phone: the dp bounds double, the font-size ones do not.
      {720, 360, 2, 408, 334.56, 326.56, 21.6, 80, 4.32},
  };
  for (const Widths& c : cases) {
    const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h);
    const PanelLayout l = lay_out({0, 0, c.w, c.h}, {10, 10, 50, 50}, BELOW, 20, c.density);
    EXPECT_NEAR(l.avail_w, c.avail_w, EPS) << at;
    EXPECT_NEAR(l.panel_w, c.panel_w, EPS) << at;
    EXPECT_NEAR(l.inner_w, c.inner_w, EPS) << at;
    EXPECT_NEAR(l.btn_h, c.btn_h, EPS) << at;
    EXPECT_NEAR(l.btn_w, c.btn_w, EPS) << at;
    EXPECT_NEAR(l.spacing, c.spacing, EPS) << at;
    // The 12 is the 4 dp and 8 dp of padding added around the label, spacing and buttons.
    EXPECT_NEAR(l.panel_h, 12 * c.density + l.label_h + l.spacing + l.btn_h, EPS) << at;
  }
}

// A phone sideways at 2.75 pixels to the dp: Skip and Next are at least 40 dp tall, and the
// panel holds them.
TEST(PanelLayout, APhonesButtonsKeepTheirLeastHeight) {
  // Zero switches the floor off; 110 is 40 dp at 2.75 pixels each.
  for (const double least : {0.0, 110.0}) {
    PanelInput in{{0, 0, 2340, 1080}, {10, 10, 50, 50}, 12, BELOW, 33, 2.75};
    in.min_button_height = least;
    const PanelLayout l = layout_panel(in, [](double) { return 40.0; });
    // Without the floor, 6% of 1080 is 64.8, which the cap of 1.2 * 33 brings down to 39.6.
    EXPECT_NEAR(l.btn_h, least == 0 ? 39.6 : 110, EPS);
    EXPECT_NEAR(l.panel_h, 12 * 2.75 + l.label_h + l.spacing + l.btn_h, EPS);
    EXPECT_NEAR(l.skip.h, l.btn_h, EPS);
    EXPECT_NEAR(l.next.h, l.btn_h, EPS);
  }
}

TEST(PanelLayout, TheMessageIsMeasuredAtTheInnerWidthAndKeepsTwoFontSizes) {
  double measured_at = 0;
  const PanelInput in{{0, 0, 800, 600}, {350, 280, 100, 40}, 12, BELOW, 20, 1};
  // The callback records the width it receives, which shows that the text is measured at inner_w
  // and not at the panel's full width.
  const PanelLayout one_line = layout_panel(in, [&](double w) {
    measured_at = w;
    return 23.0;
  });
  EXPECT_NEAR(measured_at, 369.92, EPS);
  // The measured 23 is below two font sizes, so the label takes 40 and the panel 4 + 40 + 4 + 24 +
  // 8 = 80.
  EXPECT_EQ(one_line.label_h, 40);
  EXPECT_EQ(one_line.panel_h, 80);
  const PanelLayout three_lines = layout_panel(in, [](double) { return 61.0; });
  // At 61 the measurement exceeds the floor and is used unchanged; the panel grows by the same 21
  // pixels.
  EXPECT_EQ(three_lines.label_h, 61);
  EXPECT_EQ(three_lines.panel_h, 101);
}

// The side asked for and the side expected are separate fields, since a lack of room makes them
// differ.
struct Placement {
  const char* what;
  BoxF overlay;
  BoxF target;
  PanelLocation asked;
  double px, py;
  PanelLocation side;
};

// Panels 80 high (a one-line text), 373.92 wide in 800 x 600 and 610.08 wide in 1280 x 720;
// the gap to the target is pad 12 + 10.
TEST(PanelLayout, ThePanelSitsBesideItsTargetInsideTheWindow) {
  const BoxF small{0, 0, 800, 600};
  const BoxF wide{0, 0, 1280, 720};
  // The pairs one pixel apart pin the limits. Below a target at y = 114 the panel lands at 114 -
  // 80 - 22 = 12, exactly the margin, and stays; at 113 it would land at 11, so it moves above, to
  // 113 + 40 + 22 = 175. Above a target at 446 it lands at 508 = 600 - 80 - 12 and stays; at 447
  // it moves below, to 345.
  const std::vector<Placement> cases = {
      {"centred below", small, {350, 280, 100, 40}, BELOW, 213.04, 178, BELOW},
      {"centred above", small, {350, 280, 100, 40}, ABOVE, 213.04, 342, ABOVE},
      {"left edge", small, {0, 300, 40, 40}, BELOW, 12, 198, BELOW},
      {"right edge", small, {760, 300, 40, 40}, BELOW, 414.08, 198, BELOW},
      {"top edge, below asked", small, {350, 560, 100, 40}, BELOW, 213.04, 458, BELOW},
      {"top edge, above asked: no room", small, {350, 560, 100, 40}, ABOVE, 213.04, 458, BELOW},
      {"bottom edge, below asked: no room", small, {350, 10, 100, 40}, BELOW, 213.04, 72, ABOVE},
      {"bottom edge, above asked", small, {350, 10, 100, 40}, ABOVE, 213.04, 72, ABOVE},
      {"exactly room below", small, {350, 114, 100, 40}, BELOW, 213.04, 12, BELOW},
      {"one pixel short below", small, {350, 113, 100, 40}, BELOW, 213.04, 175, ABOVE},
      {"exactly room above", small, {350, 446, 100, 40}, ABOVE, 213.04, 508, ABOVE},
      {"one pixel short above", small, {350, 447, 100, 40}, ABOVE, 213.04, 345, BELOW},
      {"bottom left corner", small, {0, 0, 40, 40}, BELOW, 12, 62, ABOVE},
      {"top right corner", small, {760, 560, 40, 40}, ABOVE, 414.08, 458, BELOW},
      {"wide: left edge", wide, {0, 600, 40, 40}, BELOW, 12, 498, BELOW},
      {"wide: right edge", wide, {1240, 600, 40, 40}, BELOW, 657.92, 498, BELOW},
      {"wide: centre", wide, {600, 400, 80, 40}, BELOW, 334.96, 298, BELOW},
      {"wide: bottom edge, below asked", wide, {600, 20, 80, 40}, BELOW, 334.96, 82, ABOVE},
      {"wide: top edge, above asked", wide, {600, 680, 80, 40}, ABOVE, 334.96, 578, BELOW},
      // The overlay need not start at the window's corner.
      {"offset overlay", {100, 50, 800, 600}, {100, 60, 40, 40}, BELOW, 112, 122, ABOVE},
  };
  for (const Placement& c : cases) {
    const PanelLayout l = lay_out(c.overlay, c.target, c.asked);
    EXPECT_NEAR(l.panel.x, c.px, EPS) << c.what;
    EXPECT_NEAR(l.panel.y, c.py, EPS) << c.what;
    EXPECT_EQ(l.side, c.side) << c.what;
    // Exact, because the box must carry the very values reported in panel_w and panel_h.
    EXPECT_EQ(l.panel.w, l.panel_w) << c.what;
    EXPECT_EQ(l.panel.h, l.panel_h) << c.what;
  }
}

TEST(PanelLayout, APanelTallerThanTheWindowStartsAtItsBottomMargin) {
  const PanelLayout l = lay_out({0, 0, 800, 100}, {350, 40, 100, 20}, ABOVE, 200);
  // In a window 100 high the spacing falls to 2 and the buttons to 20, which gives 4 + 200 + 2 +
  // 20 + 8.
  EXPECT_EQ(l.panel_h, 234);
  // The upper limit is 100 - 234 - 12 = -146, below the margin of 12, so both candidates end at 12
  // whichever side is chosen.
  EXPECT_EQ(l.top_y_clamped, 12);
  EXPECT_EQ(l.bottom_y_clamped, 12);
  EXPECT_EQ(l.panel.y, 12);
}

TEST(PanelLayout, TheMessageAndTheButtonsLieInsideThePanel) {
  for (const BoxF& overlay : {BoxF{0, 0, 800, 600}, BoxF{0, 0, 1280, 720}}) {
    const PanelLayout l = lay_out(overlay, {350, 280, 100, 40}, BELOW);
    const BoxF& p = l.panel;
    // Counted from the panel's top edge: 1 of padding, then the label's 40. The 80 is the panel's
    // height at both window sizes.
    EXPECT_EQ(l.msg, (BoxF{p.x + 4, p.y + 80 - 1 - 40, l.inner_w, 40}));
    // Message, a gap of 2, then the row of buttons as high as the buttons.
    EXPECT_EQ(l.skip, (BoxF{p.x + 4, l.msg.y - 2 - 24, 80, 24}));
    // The 30 between the buttons is twice the row spacing of 10 plus the spacer of 10.
    EXPECT_EQ(l.next, (BoxF{p.x + 4 + 80 + 30, l.skip.y, 80, 24}));
    for (const BoxF& b : {l.msg, l.skip, l.next}) {
      EXPECT_GE(b.x, p.x);
      EXPECT_GE(b.y, p.y);
      // The message reaches exactly to the panel's right edge, 4 + (panel_w - 4), so rounding may
      // carry the sum slightly past it.
      EXPECT_LE(b.x + b.w, p.x + p.w + EPS);
      EXPECT_LE(b.y + b.h, p.y + p.h);
    }
  }
}

TEST(PanelLayout, OnlyTopAsksForThePanelAbove) {
  EXPECT_EQ(tarnwick::tour::panel_location_from("top"), ABOVE);
  // Other words, the empty text and a different case all fall back to the panel below.
  for (const char* other : {"bottom", "left", "", "TOP"})
    EXPECT_EQ(tarnwick::tour::panel_location_from(other), BELOW) << other;
}

void expect_point(const Point& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, EPS) << what;
  EXPECT_NEAR(p.y, y, EPS) << what;
}

TEST(PanelArrow, RunsFromThePanelsTopEdgeUpToATargetAbove) {
  // The target's centre is (200, 320). The tip stops 6 short of it, the head's base lies 16
  // further back, and the head spreads 8 to each side.
  const auto a = arrow_geometry({100, 100, 200, 80}, BELOW, {150, 300, 100, 40}, 1);
  expect_point(a.start, 200, 180, "start");
  expect_point(a.tip, 200, 314, "tip");
  expect_point(a.shaft_end, 200, 298, "shaft end");
  expect_point(a.left, 192, 298, "left");
  expect_point(a.right, 208, 298, "right");
}

TEST(PanelArrow, RunsFromThePanelsBottomEdgeAlongTheDiagonal) {
  // From (0, 0) to the centre (30, 40): the direction (0.6, 0.8).
  const auto a = arrow_geometry({-50, 0, 100, 40}, ABOVE, {20, 30, 20, 20}, 1);
  expect_point(a.start, 0, 0, "start");
  // 30 - 0.6 * 6 and 40 - 0.8 * 6. Going back 16 more along the direction gives (16.8, 22.4), and
  // the quarter turn (-0.8, 0.6) times 8 gives the head's corners.
  expect_point(a.tip, 26.4, 35.2, "tip");
  expect_point(a.shaft_end, 16.8, 22.4, "shaft end");
  expect_point(a.left, 10.4, 27.2, "left");
  expect_point(a.right, 23.2, 17.6, "right");
  const auto twice = arrow_geometry({-50, 0, 100, 40}, ABOVE, {20, 30, 20, 20}, 2);
  // The distance kept from the centre doubles to 12, so the tip moves back by 0.6 * 12 and 0.8 *
  // 12.
  expect_point(twice.tip, 30 - 7.2, 40 - 9.6, "tip at two pixels to the dp");
}

TEST(PanelArrow, ATargetCentredOnTheStartGetsAnArrowPointingUp) {
  // The middle of the top edge and the target's centre are both (100, 100), so there is no
  // direction to compute and the upward default applies. The tip then lies 6 below the start.
  const auto a = arrow_geometry({0, 60, 200, 40}, BELOW, {90, 90, 20, 20}, 1);
  expect_point(a.start, 100, 100, "start");
  expect_point(a.tip, 100, 94, "tip");
  expect_point(a.shaft_end, 100, 78, "shaft end");
  expect_point(a.left, 92, 78, "left");
  expect_point(a.right, 108, 78, "right");
}

TEST(PanelArrow, APanelMovedToTheOtherSideStartsOnTheEdgeThatFacesTheTarget) {
  // Asked below, placed above a target near the window's bottom: the arrow leaves the panel's
  // bottom edge, not its far top edge.
  const PanelLayout l = lay_out({0, 0, 800, 600}, {350, 10, 100, 40}, BELOW);
  // An assertion that ends the test, since the arrow's numbers below mean nothing for a panel on
  // the other side.
  ASSERT_EQ(l.side, ABOVE);
  const auto a = arrow_geometry(l.panel, l.side, {350, 10, 100, 40}, 1);
  // The panel sits at y = 10 + 40 + 22 = 72, and its middle is 213.04 + 186.96 = 400.
  expect_point(a.start, 400, 72, "start");
  EXPECT_LT(a.tip.y, a.start.y);
}

}  // namespace
