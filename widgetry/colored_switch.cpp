/*
 * Draws a pill track and a round knob. update_canvas copies the colours to draw and schedules the
 * repaint, so a colour setter alone changes nothing on screen; the knob's side comes from active_
 * at paint time.
 */
#include <widgetry/colored_switch.h>
#include <widgetry/paint_shapes.h>

#include <QPainter>

#include <algorithm>

namespace widgetry {

BoxF switch_knob(const BoxF& box, bool active) {
  // A 60 by 30 box at the origin gives d = 27: x is 0 when off and 33 when on, and y is 1.5.
  const double d = 0.9 * std::min(box.h, box.w);
  return BoxF{active ? box.x + box.w - d : box.x, box.y + (box.h - d) / 2.0, d, d};
}

ColoredSwitch::ColoredSwitch(QWidget* parent) : ButtonBase(parent) { update_canvas(); }

void ColoredSwitch::set_active(bool on) {
  if (on == active_) return;
  active_ = on;
  update_canvas();
  emit active_changed(on);
}

void ColoredSwitch::on_press() { state_down_ = !state_down_; }

void ColoredSwitch::update_canvas() {
  drawn_track_ = active_ ? active_color_ : background_color_;
  drawn_knob_ = knob_color_;
  update();
}

void ColoredSwitch::resizeEvent(QResizeEvent* e) {
  ButtonBase::resizeEvent(e);
  update_canvas();
}

void ColoredSwitch::moveEvent(QMoveEvent* e) {
  ButtonBase::moveEvent(e);
  update_canvas();
}

void ColoredSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b(box());
  p.fillPath(rounded_rect_path(b, {b.height() / 2}), to_qcolor(drawn_track_));
  const BoxF knob = switch_knob(BoxF{0, 0, b.width(), b.height()}, active_);
  p.setPen(Qt::NoPen);
  p.setBrush(to_qcolor(drawn_knob_));
  p.drawEllipse(to_qt(knob, b.height()).translated(b.topLeft()));
}

}  // namespace widgetry
