/*
 * Flips rectangles between bottom-up and top-down y: in a parent 100 high, y 10 with height 20
 * gives top 70, and back.
 */
#include <widgetry/geometry.h>

namespace widgetry {

QRectF to_qt(const BoxF& box, double parent_height) {
  return QRectF(box.x, parent_height - box.y - box.h, box.w, box.h);
}

BoxF from_qt(const QRectF& rect, double parent_height) {
  return BoxF{rect.x(), parent_height - rect.y() - rect.height(), rect.width(), rect.height()};
}

}  // namespace widgetry
