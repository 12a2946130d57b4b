// A horizontal bar with rounded ends over a darker rounded background, with "value/max" written
// over it, right-aligned, 0.4 of the bar's height. A value above max draws past the background.
#pragma once

#include <widgetry/progress_math.h>
#include <widgetry/rgba.h>
#include <widgetry/widget.h>

namespace widgetry {

class Label;

class LabeledProgressBar : public Widget {
  Q_OBJECT

 public:
  static constexpr double RADIUS = 10;  // pixels

  explicit LabeledProgressBar(QWidget* parent = nullptr);

  const Number& value() const { return value_; }
  void set_value(Number v);
  const Number& max() const { return max_; }
  void set_max(Number m);
  // Colours show at the next redraw (a change of position, size, value or max).
  void set_bar_color(const Rgba& c) { bar_color_ = c; }
  void set_bg_color(const Rgba& c) { bg_color_ = c; }
  void set_label_color(const Rgba& c) { label_color_ = c; }

  double bar_width() const { return bar_width_; }
  QString text() const;
  Label* label() const { return label_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  QMargins overflow() const override;

 private:
  void redraw();

  Number value_{0LL};
  Number max_{100LL};
  Rgba bar_color_{0.1, 0.7, 0.1, 1};
  Rgba bg_color_{0.2, 0.2, 0.2, 1};
  Rgba label_color_{1, 1, 1, 1};
  Rgba drawn_bar_color_ = bar_color_;
  Rgba drawn_bg_color_ = bg_color_;
  double bar_width_ = 0;
  Label* label_;
};

}  // namespace widgetry
