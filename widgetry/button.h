// The plain push button: a label over a background. With an empty background image name the
// background is the flat `background_color`; otherwise the default grey look tinted by it,
// and blue while held.
#pragma once

#include <widgetry/button_base.h>

namespace widgetry {

class Button : public ButtonBase {
  Q_OBJECT

 public:
  explicit Button(const QString& text = {}, QWidget* parent = nullptr);

  const Rgba& background_color() const { return background_color_; }
  void set_background_color(const Rgba& c);
  // "" for a flat colour; any other name keeps the default look.
  void set_background_normal(const QString& name);
  void set_background_down(const QString& name);
  bool flat() const { return background_normal_.isEmpty(); }

 protected:
  void on_press() override { update(); }
  void on_release() override { update(); }
  void paint_background(QPainter& p) override;

 private:
  Rgba background_color_{1, 1, 1, 1};
  QString background_normal_ = QStringLiteral("default");
  QString background_down_ = QStringLiteral("default");
};

}  // namespace widgetry
