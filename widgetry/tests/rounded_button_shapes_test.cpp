/*
 * Checks the geometry of a button's shadow, fill and highlight band for given boxes, scales and
 * radii, pressed and not. It is plain arithmetic with y counted upwards, so a shadow below the
 * button has a negative offset.
 */
#include <widgetry/rounded_button_shapes.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using widgetry::BoxF;

TEST(RoundedButtonShapesTest, OffsetsArePixelsAndSizesScaleFromTheLowerLeftCorner) {
  struct Case {
    BoxF box;
    double scale, radius;
    bool pressed;
    BoxF shadow, fill, band;
    double r;
  };
  // Scaled sizes are cut to whole numbers: 99 by 31 at 0.5 becomes 49 by 15, and radius 15 becomes
  // 7. The band is a third of the scaled height, 15 / 3 = 5, but starts at two thirds of the
  // unscaled one, 62 / 3 above the box's y.
  const std::vector<Case> cases = {
      {{0, 0, 100, 50},
       1,
       20,
       false,
       {5, -5, 100, 50},
       {0, 0, 100, 50},
       {0, 50.0 * 2 / 3, 100, 16},
       20},
      {{0, 0, 100, 50},
       1,
       20,
       true,
       {1, -1, 100, 50},
       {0, 0, 100, 50},
       {0, 50.0 * 2 / 3, 100, 16},
       20},
      // Scale 2: shapes double, the band's position does not follow the scale.
      {{0, 0, 100, 50},
       2,
       20,
       false,
       {5, -5, 200, 100},
       {0, 0, 200, 100},
       {0, 100.0 / 3, 200, 33},
       40},
      {{10, 20, 99, 31},
       0.5,
       15,
       false,
       {15, 15, 49, 15},
       {10, 20, 49, 15},
       {10, 20 + 62.0 / 3, 49, 5},
       7},
      {{0, 0, 100, 50},
       1,
       0,
       false,
       {5, -5, 100, 50},
       {0, 0, 100, 50},
       {0, 50.0 * 2 / 3, 100, 16},
       0},
  };
  for (const auto& c : cases) {
    const auto s = widgetry::rounded_button_shapes(c.box, c.scale, c.radius, c.pressed);
    EXPECT_EQ(s.shadow, c.shadow);
    EXPECT_EQ(s.fill, c.fill);
    // The band's y is a fraction and needs a tolerance; the other values are whole and compared
    // exactly.
    EXPECT_NEAR(s.band.y, c.band.y, 1e-9);
    EXPECT_EQ(s.band.w, c.band.w);
    EXPECT_EQ(s.band.h, c.band.h);
    EXPECT_EQ(s.radius, c.r);
  }
}

}  // namespace
