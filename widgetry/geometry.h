// Rectangles in the screens' own coordinates: x to the right, y measured upwards from the
// bottom edge of the parent, and the flip into Qt's top-down widget coordinates.
#pragma once

#include <QRectF>

namespace widgetry {

struct BoxF {
  double x = 0.0;
  double y = 0.0;  // bottom edge, from the bottom of the parent
  double w = 0.0;
  double h = 0.0;
  bool operator==(const BoxF&) const = default;
};

// The Qt rectangle of `box` inside a parent `parent_height` high.
QRectF to_qt(const BoxF& box, double parent_height);
// The inverse of to_qt.
BoxF from_qt(const QRectF& rect, double parent_height);

}  // namespace widgetry
