// A check box drawn to look right at any size: a fill over the whole box, a border along its
// edges and, while on, a tick of two strokes whose width and inset grow with the box. A press
// switches it; boxes sharing a non-empty group under one parent act as radio buttons.
#pragma once

#include <widgetry/check_box_geometry.h>
#include <widgetry/rgba.h>
#include <widgetry/widget.h>

namespace widgetry {

class ScalableCheckBox : public Widget {
  Q_OBJECT

 public:
  explicit ScalableCheckBox(QWidget* parent = nullptr);

  bool active() const { return active_; }
  void set_active(bool on);
  const QString& group() const { return group_; }
  void set_group(const QString& g) { group_ = g; }
  void set_box_color(const Rgba& c);
  void set_fill_color(const Rgba& c);
  void set_check_color(const Rgba& c);
  void set_disabled_color(const Rgba& c);
  // These two show at the next redraw (a change of size, position, state or colour).
  void set_border_width_dp(double v) { border_width_dp_ = v; }
  void set_padding_ratio(double v) { padding_ratio_ = v; }

  // What is drawn now.
  const CheckBoxGeometry& geometry_drawn() const { return drawn_; }
  const Rgba& fill_drawn() const { return fill_drawn_; }
  const Rgba& border_drawn() const { return border_drawn_; }
  const Rgba& check_drawn() const { return check_drawn_; }

 signals:
  void active_changed(bool active);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  QMargins overflow() const override;

 private:
  void redraw();
  void deactivate_others();

  bool active_ = false;
  QString group_;
  Rgba box_color_{0.9, 0.9, 0.1, 1};
  Rgba fill_color_{0.9, 0.9, 0.1, 0.5};
  Rgba check_color_{0.2, 0.8, 0.2, 1};
  Rgba disabled_color_{0.6, 0.6, 0.6, 1};
  double border_width_dp_ = 2.0;
  double padding_ratio_ = 0.18;
  CheckBoxGeometry drawn_;
  Rgba fill_drawn_, border_drawn_, check_drawn_;
};

}  // namespace widgetry
