/*
 * Fills its box with one colour; the constructor clears the vertical size hint so that a layout
 * keeps the height, rounded to whole pixels, instead of stretching it.
 */
#include <widgetry/custom_divider.h>

#include <QPainter>

#include <cmath>

namespace widgetry {

CustomDivider::CustomDivider(const Rgba& color, double height, QWidget* parent)
    : Widget(parent), color_(color) {
  set_size_hint(this, hints_of(this).size.x, std::nullopt);
  set_box_size(QSize(width(), static_cast<int>(std::lround(height))));
}

void CustomDivider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(box(), to_qcolor(color_));
}

}  // namespace widgetry
