/*
 * Converts between Qt's geometry and the logical box by adding or removing one stored margin.
 */
#include <widgetry/widget.h>

namespace widgetry {

Widget::Widget(QWidget* parent) : QWidget(parent) {}

QRect Widget::box_geometry() const { return geometry().marginsRemoved(applied_); }

QRect Widget::box() const { return rect().marginsRemoved(applied_); }

void Widget::set_box_geometry(const QRect& box_in_parent) {
  // Stored before use, so the getters remove exactly what was added: a 100 by 40 box with margins
  // of 5 becomes 110 by 50.
  applied_ = overflow();
  setGeometry(box_in_parent.marginsAdded(applied_));
}

void Widget::set_box_size(const QSize& size) {
  set_box_geometry(QRect(box_geometry().topLeft(), size));
}

bool Widget::collide_point(const QPointF& local) const { return QRectF(box()).contains(local); }

void Widget::refresh_overflow() {
  // The argument is computed with the old margin before the new one is stored, so the box stays
  // put.
  if (overflow() != applied_) set_box_geometry(box_geometry());
}

QRect box_geometry_of(const QWidget* w) {
  if (const auto* ours = dynamic_cast<const Widget*>(w)) return ours->box_geometry();
  return w->geometry();
}

void set_box_geometry_of(QWidget* w, const QRect& box_in_parent) {
  if (auto* ours = dynamic_cast<Widget*>(w)) {
    ours->set_box_geometry(box_in_parent);
  } else {
    w->setGeometry(box_in_parent);
  }
}

}  // namespace widgetry
