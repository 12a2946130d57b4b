/*
 * Painting uses a stored set of shapes and a stored fill colour, which the other methods keep
 * current. update_shape() computes the resting look from the box, scale and radius; on_press()
 * changes only the shadow and the fill colour, and on_release() restores them by computing the
 * resting look afresh. A change of the enabled state recolours the button in a scheduled call.
 */
#include <uiclock/schedule_once.h>
#include <widgetry/metrics.h>
#include <widgetry/paint_shapes.h>
#include <widgetry/rounded_button.h>

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace widgetry {

// For a box with top 10 and height 50, a shape of height 50 at y = -5 gets the top 10 + 50 + 5 -
// 50 = 15, so it lies 5 px lower.
QRectF shape_rect(const QRect& box, const BoxF& shape) {
  // Box-local y upwards: y = 0 is the box's bottom edge.
  return QRectF(box.left() + shape.x, box.top() + box.height() - shape.y - shape.h, shape.w,
                shape.h);
}

RoundedButton::RoundedButton(const QString& text, QWidget* parent) : ButtonBase(parent) {
  set_text(text);
  set_disabled_color(disabled_text(text_color_));
  set_color(text_color_);
  set_font_size(dp(20));
  set_size_hint(this, std::nullopt, std::nullopt);
  set_pos_hint(this, CENTERED);
  set_padding(dp(10), dp(10));
  set_halign(HAlign::center);
  set_valign(VAlign::middle);
  set_box_size(QSize(static_cast<int>(dp(100)), static_cast<int>(dp(50))));
  // Filled in from the default size, so that shapes() has values before the first resize event.
  shapes_ = rounded_button_shapes(BoxF{0, 0, dp(100), dp(50)}, scale_, corner_radius_, false);
}

void RoundedButton::set_bg_color(const Rgba& rgba) {
  bg_color_value_ = rgba;
  apply_bg_color();
}

void RoundedButton::set_text_color(const Rgba& rgba) {
  text_color_ = rgba;
  set_color(rgba);
  set_disabled_color(disabled_text(rgba));
}

void RoundedButton::set_corner_radius(double r) {
  corner_radius_ = r;
  update_shape();
}

void RoundedButton::apply_bg_color() {
  // bg_color_value_ keeps the colour as given, so enabling the button again brings it back.
  fill_color_ = isEnabled() ? bg_color_value_ : disabled_fill(bg_color_value_);
  update();
}

void RoundedButton::update_shape() {
  const QRect b = box();
  pressed_look_ = false;
  shapes_ = rounded_button_shapes(
      BoxF{0, 0, static_cast<double>(b.width()), static_cast<double>(b.height())}, scale_,
      corner_radius_, false);
  refresh_overflow();
  apply_bg_color();
}

void RoundedButton::on_press() {
  pressed_look_ = true;
  const QRect b = box();
  // Only the shadow is taken from the pressed set; fill and band stay where they are.
  shapes_.shadow = rounded_button_shapes(
                       BoxF{0, 0, static_cast<double>(b.width()), static_cast<double>(b.height())},
                       scale_, corner_radius_, true)
                       .shadow;
  // The scale may have changed since the last layout; the shadow keeps the size of the fill still
  // on show.
  shapes_.shadow.w = shapes_.fill.w;
  shapes_.shadow.h = shapes_.fill.h;
  // Worked out from the given colour, not the current fill, so repeated presses do not darken it
  // further: 0.6 becomes 0.51.
  fill_color_ = scaled_rgb(bg_color_value_, PRESS_FACTOR);
  update();
}

void RoundedButton::on_release() {
  update_shape();
  apply_bg_color();
}

void RoundedButton::changeEvent(QEvent* e) {
  ButtonBase::changeEvent(e);
  if (e->type() != QEvent::EnabledChange) return;
  // The enabled state is read when this runs, so quick off-and-on changes end in the latest look.
  uiclock::schedule_once_for(this, [this] {
    apply_bg_color();
    set_color(text_color_);
    set_disabled_color(disabled_text(text_color_));
  });
}

void RoundedButton::resizeEvent(QResizeEvent* e) {
  ButtonBase::resizeEvent(e);
  update_shape();
}

void RoundedButton::moveEvent(QMoveEvent* e) {
  ButtonBase::moveEvent(e);
  update_shape();
}

QMargins RoundedButton::overflow() const {
  // Room for the shadow (5 px right and below) and for shapes scaled above 1 (up and right).
  const QRect b = box();
  // Never below the box itself: scale 1.5 on 100 x 50 gives 55 right and 25 above, scale 0.5 gives
  // 5 and 0.
  const double w = std::max(static_cast<double>(b.width()), std::trunc(b.width() * scale_));
  const double h = std::max(static_cast<double>(b.height()), std::trunc(b.height() * scale_));
  const int right = static_cast<int>(std::ceil(w + 5 - b.width()));
  const int top = static_cast<int>(std::ceil(h - b.height()));
  return QMargins(0, top, right, 5);
}

void RoundedButton::paint_background(QPainter& p) {
  const QRect b = box();
  const std::vector<double> r{shapes_.radius};
  // Back to front: the translucent band has to come last to lighten the fill.
  p.fillPath(rounded_rect_path(shape_rect(b, shapes_.shadow), r), to_qcolor(SHADOW_COLOR));
  p.fillPath(rounded_rect_path(shape_rect(b, shapes_.fill), r), to_qcolor(fill_color_));
  p.fillPath(rounded_rect_path(shape_rect(b, shapes_.band), r), to_qcolor(HIGHLIGHT_COLOR));
}

}  // namespace widgetry
