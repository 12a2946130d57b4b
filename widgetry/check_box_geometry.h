// The drawing of the scalable check box for a box at (x, y) with y upwards: the border width
// grows with the shorter side (border_width_dp at 32 dp, at least 1 px), and the tick's three
// points sit in a frame inset by padding_ratio of the shorter side.
#pragma once

#include <widgetry/geometry.h>

#include <array>

namespace widgetry {

struct PointF2 {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PointF2&) const = default;
};

struct CheckBoxGeometry {
  double border_width = 1.0;  // pixels
  double pad = 0.0;
  BoxF frame;
  std::array<PointF2, 3> tick;
  double tick_width = 1.2;
};

// `density` is pixels per dp.
CheckBoxGeometry check_box_geometry(const BoxF& box, double border_width_dp, double padding_ratio,
                                    double density);

}  // namespace widgetry
