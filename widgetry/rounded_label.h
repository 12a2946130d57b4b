// The standard text label: always bold, over a background of its own colour and corner radii,
// invisible until a colour is given.
#pragma once

#include <widgetry/label.h>
#include <widgetry/themed.h>

#include <vector>

namespace widgetry {

class RoundedLabel : public Label, public Themed {
  Q_OBJECT

 public:
  // 100 x 50 dp of its own size, centred by its hints, bold white 20 dp text centred with 10 dp
  // padding, shortened at the right.
  explicit RoundedLabel(const QString& text = {}, QWidget* parent = nullptr);

  // Every rounded label stays bold.
  void set_bold(bool) override {}
  void set_bg_color(const Rgba& rgba) override;
  void set_text_color(const Rgba& rgba) override { set_color(rgba); }
  const Rgba& bg_color_value() const { return bg_color_value_; }
  // One radius for all corners, or top-left, top-right, bottom-right, bottom-left.
  void set_corner_radius(const std::vector<double>& radii);
  const std::vector<double>& corner_radius() const { return corner_radius_; }
  // Accepted and kept; the drawing does not use it.
  void set_scale(double s) { scale_ = s; }
  double scale() const { return scale_; }

 protected:
  void paint_background(QPainter& p) override;

 private:
  Rgba bg_color_value_{0, 0, 0, 0};
  std::vector<double> corner_radius_{0};
  double scale_ = 1.0;
};

}  // namespace widgetry
