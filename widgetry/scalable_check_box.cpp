/*
 * Draws the box and its tick from values cached by redraw(), which works out the geometry and the
 * three colours; paintEvent() reads only those, box() and active_. Colour setters, size, position
 * and enabled changes and a change of active_ all go through redraw(). A left press inside toggles
 * a box without a group. In a group it switches the siblings off and then itself on, and a press
 * on the active box leaves it on.
 */
#include <uiclock/schedule_once.h>
#include <widgetry/metrics.h>
#include <widgetry/scalable_check_box.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace widgetry {

ScalableCheckBox::ScalableCheckBox(QWidget* parent) : Widget(parent) {
  uiclock::schedule_once_for(this, [this] { redraw(); });
}

void ScalableCheckBox::set_active(bool on) {
  // Setting the present state again emits nothing, so a slot that writes the same value back ends
  // there instead of looping.
  if (on == active_) return;
  active_ = on;
  redraw();
  emit active_changed(on);
}

void ScalableCheckBox::set_box_color(const Rgba& c) {
  box_color_ = c;
  redraw();
}
void ScalableCheckBox::set_fill_color(const Rgba& c) {
  fill_color_ = c;
  redraw();
}
void ScalableCheckBox::set_check_color(const Rgba& c) {
  check_color_ = c;
  redraw();
}
void ScalableCheckBox::set_disabled_color(const Rgba& c) {
  disabled_color_ = c;
  redraw();
}

void ScalableCheckBox::redraw() {
  const QRect b = box();
  // The box is passed with its corner at (0, 0), so the cached tick points are relative to it;
  // paintEvent() adds the box's position.
  drawn_ = check_box_geometry(
      BoxF{0, 0, static_cast<double>(b.width()), static_cast<double>(b.height())}, border_width_dp_,
      padding_ratio_, density());
  if (!isEnabled()) {
    // The disabled fill takes the grey but keeps the fill's own alpha: with the default colours it
    // is 0.6, 0.6, 0.6 at 0.5, so it stays translucent.
    fill_drawn_ = Rgba{disabled_color_.r, disabled_color_.g, disabled_color_.b, fill_color_.a};
    border_drawn_ = check_drawn_ = disabled_color_;
  } else {
    fill_drawn_ = fill_color_;
    border_drawn_ = box_color_;
    check_drawn_ = check_color_;
  }
  refresh_overflow();
  update();
}

void ScalableCheckBox::deactivate_others() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  for (QObject* o : parent->children()) {
    auto* other = qobject_cast<ScalableCheckBox*>(o);
    // set_active(false) returns early on boxes already off, so only a sibling that was on emits
    // active_changed.
    if (other != nullptr && other != this && other->group_ == group_) other->set_active(false);
  }
}

void ScalableCheckBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !collide_point(e->position())) {
    e->ignore();
    return;
  }
  e->accept();
  if (group_.isEmpty()) {
    set_active(!active_);
  } else if (!active_) {
    // The siblings go off first, so during their signals this box is still off and two are not
    // seen on together.
    deactivate_others();
    set_active(true);
  }
}

void ScalableCheckBox::resizeEvent(QResizeEvent* e) {
  Widget::resizeEvent(e);
  redraw();
}

void ScalableCheckBox::moveEvent(QMoveEvent* e) {
  Widget::moveEvent(e);
  redraw();
}

void ScalableCheckBox::changeEvent(QEvent* e) {
  Widget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) redraw();
}

// Rounded up to whole pixels: a 3 px border reaches 1.5 px outside, which needs a margin of 2.
QMargins ScalableCheckBox::overflow() const {
  // The border is stroked along the edges: half of it lies outside the box.
  const int m = static_cast<int>(std::ceil(drawn_.border_width / 2.0));
  return QMargins(m, m, m, m);
}

void ScalableCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b(box());
  p.fillRect(b, to_qcolor(fill_drawn_));
  QPen border(to_qcolor(border_drawn_), drawn_.border_width);
  border.setJoinStyle(Qt::MiterJoin);
  p.setPen(border);
  p.setBrush(Qt::NoBrush);
  p.drawRect(b);
  if (!active_) return;
  QPen tick(to_qcolor(check_drawn_), drawn_.tick_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(tick);
  QPainterPath path;
  for (std::size_t i = 0; i < drawn_.tick.size(); ++i) {
    // Tick points count y upward from the lower edge while Qt counts downward: in a box 32 high, a
    // y of 8 is drawn 24 below the top.
    const QPointF pt(b.left() + drawn_.tick[i].x, b.top() + b.height() - drawn_.tick[i].y);
    if (i == 0) {
      path.moveTo(pt);
    } else {
      path.lineTo(pt);
    }
  }
  p.drawPath(path);
}

}  // namespace widgetry
