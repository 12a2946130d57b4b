// A thin filled bar between sections of a form: the full width its layout gives it, a fixed
// height (its vertical size hint is always none) and a colour fixed when it is built.
#pragma once

#include <widgetry/rgba.h>
#include <widgetry/widget.h>

namespace widgetry {

class CustomDivider : public Widget {
  Q_OBJECT

 public:
  static constexpr Rgba DEFAULT_COLOR{0.9, 0.1, 0.1, 1};

  explicit CustomDivider(const Rgba& color = DEFAULT_COLOR, double height = 2,
                         QWidget* parent = nullptr);

  const Rgba& color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const Rgba color_;
};

}  // namespace widgetry
