// The button behaviour over a label: a press inside the box emits pressed(); a release inside
// the box after it emits released(), while a release after the pointer slid off emits nothing
// and only ends the press, so no button stays drawn pressed.
#pragma once

#include <widgetry/label.h>

namespace widgetry {

class ButtonBase : public Label {
  Q_OBJECT

 public:
  explicit ButtonBase(QWidget* parent = nullptr);

  // "down" from the press until the press ends, else "normal".
  bool is_down() const { return down_; }

 signals:
  void pressed();
  void released();

 protected:
  // Look hooks, run before the signals.
  virtual void on_press() {}
  virtual void on_release() {}
  // The press ended away from the button.
  virtual void on_cancel() { on_release(); }

  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // A button disabled while held ends its press (Qt sends it no release).
  void changeEvent(QEvent* e) override;
  // Calls the hooks and emits, as a press inside the box does.
  void begin_press();

 private:
  bool down_ = false;
};

}  // namespace widgetry
