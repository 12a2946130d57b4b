// An on/off switch: a pill-shaped track with a round knob, grey with the knob left when off,
// green with the knob right when on. It reports presses and releases but never flips itself:
// its owner sets `active`, and the switch redraws.
#pragma once

#include <widgetry/button_base.h>
#include <widgetry/geometry.h>

namespace widgetry {

// The knob for a switch box at (x, y) with y upwards: diameter 0.9 of the shorter side,
// touching the left end when off and the right end when on, vertically centred.
BoxF switch_knob(const BoxF& box, bool active);

class ColoredSwitch : public ButtonBase {
  Q_OBJECT

 public:
  explicit ColoredSwitch(QWidget* parent = nullptr);

  bool active() const { return active_; }
  void set_active(bool on);
  // Colours show at the next redraw (a change of position, size or active).
  void set_background_color(const Rgba& c) { background_color_ = c; }
  void set_active_color(const Rgba& c) { active_color_ = c; }
  void set_knob_color(const Rgba& c) { knob_color_ = c; }
  // The toggle state of the button behaviour, switched on every press; the drawing ignores it.
  bool state_down() const { return state_down_; }

  const Rgba& track_color() const { return drawn_track_; }

 signals:
  void active_changed(bool active);

 protected:
  void on_press() override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void update_canvas();

  bool active_ = false;
  bool state_down_ = false;
  Rgba background_color_{0.7, 0.7, 0.7, 1};
  Rgba active_color_{0.3, 0.8, 0.3, 1};
  Rgba knob_color_{1, 1, 1, 1};
  Rgba drawn_track_ = background_color_;
  Rgba drawn_knob_ = knob_color_;
};

}  // namespace widgetry
