/*
 * Computes the frame, tick and line widths of a check box; border and padding scale with the
 * shorter side, taken as at least 1.
 */
#include <widgetry/check_box_geometry.h>

#include <algorithm>

namespace widgetry {

CheckBoxGeometry check_box_geometry(const BoxF& box, double border_width_dp, double padding_ratio,
                                    double density) {
  CheckBoxGeometry g;
  const double s = std::max(1.0, std::min(box.w, box.h));
  g.border_width = std::max(1.0, border_width_dp * density * s / (32.0 * density));
  g.pad = padding_ratio * s;
  const double left = box.x + g.pad, right = box.x + box.w - g.pad;
  const double bottom = box.y + g.pad, top = box.y + box.h - g.pad;
  g.frame = BoxF{left, bottom, right - left, top - bottom};
  const double fw = right - left, fh = top - bottom;
  // Fractions of the frame from its bottom left: a 100 by 100 box at the origin with padding_ratio
  // 0.1 has a frame from 10 to 90, so the tick runs (18, 46), (40.4, 26), (82, 74).
  g.tick = {PointF2{left + 0.1 * fw, bottom + 0.45 * fh},
            PointF2{left + 0.38 * fw, bottom + 0.2 * fh},
            PointF2{left + 0.9 * fw, bottom + 0.8 * fh}};
  g.tick_width = 1.2 * g.border_width;
  return g;
}

}  // namespace widgetry
