/*
 * Paints a push button's background as one solid fill chosen by the held state. The setters here
 * and the press hooks only schedule a repaint, and paint_background reads the state when it runs.
 */
#include <widgetry/button.h>
#include <widgetry/metrics.h>

#include <QPainter>

namespace widgetry {

namespace {
// The default images' colours, which background_color tints.
constexpr Rgba NORMAL_LOOK{0.345, 0.345, 0.345, 1};
constexpr Rgba DOWN_LOOK{0.196, 0.643, 0.808, 1};

// Multiplies channel by channel: white keeps the look, and a red of 0.5 turns the grey 0.345 into
// 0.1725.
Rgba tint(const Rgba& look, const Rgba& by) {
  return Rgba{look.r * by.r, look.g * by.g, look.b * by.b, look.a * by.a};
}
}  // namespace

Button::Button(const QString& text, QWidget* parent) : ButtonBase(parent) {
  set_text(text);
  set_halign(HAlign::center);
  set_valign(VAlign::middle);
}

void Button::set_background_color(const Rgba& c) {
  background_color_ = c;
  update();
}

void Button::set_background_normal(const QString& name) {
  background_normal_ = name;
  update();
}

void Button::set_background_down(const QString& name) {
  background_down_ = name;
  update();
}

void Button::paint_background(QPainter& p) {
  const bool down = is_down();
  // The two names are tested separately, and only for being empty.
  const QString& image = down ? background_down_ : background_normal_;
  const Rgba fill =
      image.isEmpty() ? background_color_ : tint(down ? DOWN_LOOK : NORMAL_LOOK, background_color_);
  p.fillRect(box(), to_qcolor(fill));
}

}  // namespace widgetry
