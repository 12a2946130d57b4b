/*
 * Builds the outline clockwise from the top edge, joining the four sides with quarter circles at
 * corners whose radius is above zero.
 */
#include <widgetry/paint_shapes.h>

#include <algorithm>
#include <array>

namespace widgetry {

QPainterPath rounded_rect_path(const QRectF& rect, const std::vector<double>& radii) {
  std::array<double, 4> r{};  // top-left, top-right, bottom-right, bottom-left
  for (std::size_t i = 0; i < 4; ++i) {
    // A list that does not hold exactly four radii uses its first for all corners.
    const double v = radii.empty() ? 0.0 : radii[radii.size() == 4 ? i : 0];
    r[i] = std::clamp(v, 0.0, std::min(rect.width(), rect.height()) / 2.0);
  }
  QPainterPath path;
  if (rect.isEmpty()) return path;
  const double l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
  path.moveTo(l + r[0], t);
  path.lineTo(rr - r[1], t);
  // Angles count counter-clockwise from three o'clock, so 90 is the top and a sweep of -90 turns
  // clockwise.
  if (r[1] > 0) path.arcTo(rr - 2 * r[1], t, 2 * r[1], 2 * r[1], 90, -90);
  path.lineTo(rr, b - r[2]);
  if (r[2] > 0) path.arcTo(rr - 2 * r[2], b - 2 * r[2], 2 * r[2], 2 * r[2], 0, -90);
  path.lineTo(l + r[3], b);
  if (r[3] > 0) path.arcTo(l, b - 2 * r[3], 2 * r[3], 2 * r[3], 270, -90);
  path.lineTo(l, t + r[0]);
  if (r[0] > 0) path.arcTo(l, t, 2 * r[0], 2 * r[0], 180, -90);
  path.closeSubpath();
  return path;
}

}  // namespace widgetry
