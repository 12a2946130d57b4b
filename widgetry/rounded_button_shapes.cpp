/*
 * Sizes are scaled and cut to whole numbers but positions are not: at scale 1 a resting 100 x 50
 * box gets its shadow at (5, -5) and a band 16 high starting at y = 33.3.
 */
#include <widgetry/rounded_button_shapes.h>

namespace widgetry {

namespace {
double trunc_int(double v) { return static_cast<double>(static_cast<long long>(v)); }
}  // namespace

RoundedButtonShapes rounded_button_shapes(const BoxF& box, double scale, double corner_radius,
                                          bool pressed) {
  const double w = trunc_int(box.w * scale);
  const double h = trunc_int(box.h * scale);
  const double offset = pressed ? 1.0 : 5.0;
  RoundedButtonShapes s;
  s.shadow = BoxF{box.x + offset, box.y - offset, w, h};
  s.fill = BoxF{box.x, box.y, w, h};
  s.band = BoxF{box.x, box.y + box.h * 2.0 / 3.0, w, trunc_int(box.h / 3.0 * scale)};
  s.radius = trunc_int(corner_radius * scale);
  return s;
}

}  // namespace widgetry
