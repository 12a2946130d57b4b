/*
 * Checks the placement arithmetic of the float, box and grid layouts on plain rectangles, without
 * widgets or an application. Here y grows upwards from the bottom left corner, so the topmost
 * child has the largest y. The tests build children from size hints, position hints and an own
 * box, pass them with the parent's box to a placement function and compare the results in child
 * order.
 */
#include <widgetry/layout_math.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using widgetry::BoxF;
using widgetry::Hints;
using widgetry::LayoutChild;
using widgetry::Orientation;
using widgetry::Padding;
using widgetry::PosHint;
using widgetry::SizeHint;

// Marks an axis without a size hint, along which the child keeps its own width or height.
constexpr auto NONE = std::nullopt;

LayoutChild child(SizeHint size, PosHint pos = {}, BoxF own = {0, 0, 10, 10}) {
  return LayoutChild{Hints{size, pos}, own};
}

void expect_box(const BoxF& got, const BoxF& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.w, want.w, 1e-9);
  EXPECT_NEAR(got.h, want.h, 1e-9);
}

TEST(FloatPlaceTest, HintsAreFractionsOfTheParentWithYUpwards) {
  const BoxF parent{0, 0, 400, 300};
  struct Case {
    LayoutChild c;
    BoxF want;
  };
  // In the third case right 1.0 gives x = 400 - 200 = 200 and top 1.0 gives y = 300 - 30 = 270. In
  // the first, which has no position hint, the old top edge 290 + 10 = 300 less the new height 300
  // gives y = 0.
  const std::vector<Case> cases = {
      {child({1.0, 1.0}, {}, {0, 290, 10, 10}), {0, 0, 400, 300}},
      {child({0.5, 0.1}, PosHint().with_x(0).with_y(0)), {0, 0, 200, 30}},
      {child({0.5, 0.1}, PosHint().with_right(1.0).with_top(1.0)), {200, 270, 200, 30}},
      {child({NONE, NONE}, widgetry::CENTERED, {5, 5, 100, 50}), {150, 125, 100, 50}},
      {child({0.2, NONE}, PosHint().with_center_x(0.25).with_y(0.5), {0, 0, 0, 40}),
       {60, 150, 80, 40}},
      // No pos_hint: the child keeps its own position.
      {child({NONE, NONE}, {}, {7, 9, 20, 20}), {7, 9, 20, 20}},
      // Resized by its hints without a position hint: the top edge stays where it was.
      {child({1.0, 1.0}, {}, {0, 180, 100, 120}), {0, 0, 400, 300}},
  };
  for (const auto& tc : cases) expect_box(widgetry::float_place(parent, tc.c), tc.want);
}

TEST(BoxPlaceTest, HorizontalSharesFreeWidthInProportionAfterFixedChildrenAndSpacing) {
  // 300 wide, padding 10, spacing 5: 280 inner; a fixed 50 and two gaps leave 220 for 1:3.
  const auto boxes =
      widgetry::box_place({0, 0, 300, 100}, Orientation::horizontal, 5, Padding::all(10),
                          {child({1, 1}), child({NONE, NONE}, {}, {0, 0, 50, 20}),
                           child({3, 0.5}, PosHint().with_center_y(0.5))});
  ASSERT_EQ(boxes.size(), 3u);
  // The 220 split into 55 and 165, and x runs on as 10, then 10 + 55 + 5 = 70, then 70 + 50 + 5 =
  // 125.
  expect_box(boxes[0], {10, 10, 55, 80});
  expect_box(boxes[1], {70, 10, 50, 20});
  // Half of the inner height 80 is 40; centred on 10 + 40 = 50, it starts at y = 30.
  expect_box(boxes[2], {125, 30, 165, 40});
}

TEST(BoxPlaceTest, VerticalStacksFromTheTopAndNormalisesHints) {
  // Hints 0.6, 0.2, 0.1 of 90 after spacing: 60, 20, 10 of the whole height (not 0.6 of it).
  const auto boxes = widgetry::box_place(
      {0, 0, 200, 100}, Orientation::vertical, 5, Padding{},
      {child({1, 0.6}), child({1, 0.2}), child({0.6, 0.1}, PosHint().with_center_x(0.5))});
  ASSERT_EQ(boxes.size(), 3u);
  // Stacking runs down from the top: y is 100 - 60 = 40, then 40 - 5 - 20 = 15, then 15 - 5 - 10 =
  // 0.
  expect_box(boxes[0], {0, 40, 200, 60});
  expect_box(boxes[1], {0, 15, 200, 20});
  expect_box(boxes[2], {40, 0, 120, 10});
}

TEST(BoxPlaceTest, FixedChildrenWiderThanTheBoxLeaveNoStretchSpace) {
  const auto boxes = widgetry::box_place({0, 0, 50, 10}, Orientation::horizontal, 0, {},
                                         {child({NONE, 1}, {}, {0, 0, 80, 0}), child({1, 1})});
  // The fixed child keeps its 80 and sticks out of the 50 wide box. The free width would be -30,
  // so the stretching child gets 0 and not a negative width.
  expect_box(boxes[0], {0, 0, 80, 10});
  expect_box(boxes[1], {80, 0, 0, 10});
}

TEST(GridPlaceTest, TwoColumnsShareWidthAndRowsFillFromTheTop) {
  const auto boxes = widgetry::grid_place(
      {0, 0, 212, 112}, 2, 12, Padding::all(0),
      {child({0.5, 1}), child({0.5, 1}), child({NONE, NONE}, {}, {0, 0, 30, 20}), child({1, 1})});
  ASSERT_EQ(boxes.size(), 4u);
  // Column 0 holds a fixed 30 px child, so it is 30 wide; column 1 takes the rest.
  // Row 1 is 20 high (its fixed child); row 0 takes the rest: 112 - 12 - 20 = 80.
  expect_box(boxes[0], {0, 32, 30, 80});
  // The width is 212 - 12 - 30 = 170, starting after column 0 and the gap at 30 + 12 = 42.
  expect_box(boxes[1], {42, 32, 170, 80});
  expect_box(boxes[2], {0, 0, 30, 20});
  expect_box(boxes[3], {42, 0, 170, 20});
}

TEST(GridPlaceTest, EqualHintsGiveEqualColumnsAndNoColumnsGiveNothing) {
  const auto boxes = widgetry::grid_place({0, 0, 124, 50}, 2, 12, Padding::all(12),
                                          {child({0.5, 1}), child({0.5, 1})});
  // Padding leaves 124 - 24 = 100 and the gap 88, so each column is 44 wide and the second starts
  // at 12 + 44 + 12 = 68.
  expect_box(boxes[0], {12, 12, 44, 26});
  expect_box(boxes[1], {68, 12, 44, 26});
  // With no columns the result is empty although a child was given, so callers cannot count on one
  // box per child.
  EXPECT_TRUE(widgetry::grid_place({0, 0, 1, 1}, 0, 0, {}, {child({1, 1})}).empty());
}

}  // namespace
