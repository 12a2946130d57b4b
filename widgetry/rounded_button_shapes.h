// The three shapes of the rounded button (shadow, fill, highlight band) for a box at (x, y) with
// y upwards: the shadow 5 px right and 5 px below (1 px while pressed), sizes and radius scaled
// from the lower-left corner, the band over the upper third. Offsets are pixels, never dp.
#pragma once

#include <widgetry/geometry.h>

namespace widgetry {

struct RoundedButtonShapes {
  BoxF shadow;
  BoxF fill;
  BoxF band;
  double radius = 0.0;
};

RoundedButtonShapes rounded_button_shapes(const BoxF& box, double scale, double corner_radius,
                                          bool pressed);

}  // namespace widgetry
