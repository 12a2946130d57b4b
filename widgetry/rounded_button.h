// The push button of the whole interface: text over a soft drop shadow, a coloured fill and a
// translucent band over the upper third. It sinks while pressed; disabled (one turn of the event
// loop after the change) its fill turns grey and see-through and its text fades.
#pragma once

#include <widgetry/button_base.h>
#include <widgetry/rounded_button_shapes.h>
#include <widgetry/themed.h>

namespace widgetry {

class RoundedButton : public ButtonBase, public Themed {
  Q_OBJECT

 public:
  static constexpr double PRESS_FACTOR = 0.85;
  static constexpr Rgba SHADOW_COLOR{0, 0, 0, 0.3};
  static constexpr Rgba HIGHLIGHT_COLOR{1, 1, 1, 0.3};
  static constexpr Rgba DEFAULT_BG{0.3, 0.6, 0.9, 1};

  // 100 x 50 dp of its own size, centred by its hints, white 20 dp text centred with 10 dp
  // padding.
  explicit RoundedButton(const QString& text = {}, QWidget* parent = nullptr);

  void set_bg_color(const Rgba& rgba) override;
  void set_text_color(const Rgba& rgba) override;
  const Rgba& bg_color_value() const { return bg_color_value_; }
  const Rgba& text_color() const { return text_color_; }
  double scale() const { return scale_; }
  // Shows at the next layout of the shapes (a move, resize or radius change), as it always has.
  void set_scale(double s) { scale_ = s; }
  double corner_radius() const { return corner_radius_; }
  void set_corner_radius(double r);

  // What is drawn now.
  const Rgba& fill_color() const { return fill_color_; }
  const RoundedButtonShapes& shapes() const { return shapes_; }

  void apply_bg_color();
  void update_shape();

 protected:
  void on_press() override;
  void on_release() override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  QMargins overflow() const override;
  void paint_background(QPainter& p) override;

 private:
  double scale_ = 1.0;
  double corner_radius_ = 20;
  Rgba text_color_{1, 1, 1, 1};
  Rgba bg_color_value_ = DEFAULT_BG;
  Rgba fill_color_ = DEFAULT_BG;
  RoundedButtonShapes shapes_;
  bool pressed_look_ = false;
};

// The shapes' box in a widget: y upwards from the box's own lower-left corner.
QRectF shape_rect(const QRect& box, const BoxF& shape);

}  // namespace widgetry
