/*
 * Converts between a widget's own pixels and its window's upward-counting coordinates, and joins
 * several widgets' boxes into one. Both directions take the height of the widget's window to turn
 * the y axis over.
 */
#include <tarnwick/tour/window_rect.h>
#include <widgetry/metrics.h>
#include <widgetry/widget.h>

#include <QWidget>

#include <algorithm>

namespace tarnwick::tour {

widgetry::BoxF window_box_of(const QWidget* w) {
  // Taking the widget's position off leaves the box relative to the widget itself, which is what
  // mapTo() expects.
  const QRect box = widgetry::box_geometry_of(w).translated(-w->pos());
  const QWidget* window = w->window();
  const QPointF top_left = w->mapTo(window, QPointF(box.topLeft()));
  return widgetry::from_qt(QRectF(top_left, QSizeF(box.size())), window->height());
}

QRectF from_window(const widgetry::BoxF& box, const QWidget* w) {
  const QWidget* window = w->window();
  const QRectF in_window = widgetry::to_qt(box, window->height());
  return QRectF(w->mapFrom(window, in_window.topLeft()), in_window.size());
}

std::optional<widgetry::BoxF> group_window_rect(const std::vector<QWidget*>& widgets,
                                                std::optional<double> pad) {
  const double margin = pad.value_or(widgetry::dp(6));
  std::optional<widgetry::BoxF> out;
  double left = 0, bottom = 0, right = 0, top = 0;
  for (const QWidget* w : widgets) {
    if (w == nullptr) continue;
    const widgetry::BoxF b = window_box_of(w);
    // The first box seeds the edges; starting from the zeros would stretch the result to the
    // window's corner.
    if (!out) {
      left = b.x;
      bottom = b.y;
      right = b.x + b.w;
      top = b.y + b.h;
      out.emplace();
    }
    left = std::min(left, b.x);
    bottom = std::min(bottom, b.y);
    right = std::max(right, b.x + b.w);
    top = std::max(top, b.y + b.h);
  }
  if (!out) return std::nullopt;
  left -= margin;
  bottom -= margin;
  right += margin;
  top += margin;
  // Boxes {10,20,30,40} and {50,10,20,20} with a pad of 5 give {5,5,70,60}.
  return widgetry::BoxF{left, bottom, right - left, top - bottom};
}

}  // namespace tarnwick::tour
