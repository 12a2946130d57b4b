// Hover state that follows the mouse pointer over the window. One application-wide tracker
// watches pointer moves on every window (whatever a widget's mouse tracking) and hands each new
// position to every registered behaviour, which calls on_enter / on_leave when the pointer
// crosses its widget's edge.
#pragma once

#include <QPointF>
#include <QWidget>

namespace widgetry {

class HoverBehavior {
 public:
  // `self` is the widget whose box is tested; it must outlive nothing but this object.
  explicit HoverBehavior(QWidget* self);
  virtual ~HoverBehavior();
  HoverBehavior(const HoverBehavior&) = delete;
  HoverBehavior& operator=(const HoverBehavior&) = delete;

  bool hovered() const { return hovered_; }
  bool hover_enabled() const { return hover_enabled_; }
  void set_hover_enabled(bool enabled) { hover_enabled_ = enabled; }

  // The hover test for a pointer at `global` (screen coordinates).
  void on_mouse_pos(const QPointF& global);

 protected:
  virtual void on_enter() {}
  virtual void on_leave() {}

 private:
  QWidget* self_;
  bool hovered_ = false;
  bool hover_enabled_ = true;
};

}  // namespace widgetry
