/*
 * Presets a label in its constructor and fills one rounded shape from the stored colour and radii
 * at each background paint.
 */
#include <widgetry/metrics.h>
#include <widgetry/paint_shapes.h>
#include <widgetry/rounded_label.h>

#include <QPainter>

namespace widgetry {

RoundedLabel::RoundedLabel(const QString& text, QWidget* parent) : Label(parent) {
  // Calls the base class by name, because this class's own set_bold() ignores its argument.
  Label::set_bold(true);
  set_text(text);
  set_color({1, 1, 1, 1});
  set_font_size(dp(20));
  set_size_hint(this, std::nullopt, std::nullopt);
  set_pos_hint(this, CENTERED);
  set_padding(dp(10), dp(10));
  set_halign(HAlign::center);
  set_valign(VAlign::middle);
  set_shorten(true);
  set_box_size(QSize(static_cast<int>(dp(100)), static_cast<int>(dp(50))));
}

void RoundedLabel::set_bg_color(const Rgba& rgba) {
  bg_color_value_ = rgba;
  update();
}

void RoundedLabel::set_corner_radius(const std::vector<double>& radii) {
  corner_radius_ = radii;
  update();
}

void RoundedLabel::paint_background(QPainter& p) {
  // The initial colour has alpha 0, so a label without a colour skips building the path.
  if (bg_color_value_.a <= 0) return;
  p.fillPath(rounded_rect_path(QRectF(box()), corner_radius_), to_qcolor(bg_color_value_));
}

}  // namespace widgetry
