/*
 * Tracks one left-button press in down_, which changes before the hooks and signals run, so that
 * they see the new state through is_down.
 */
#include <widgetry/button_base.h>

#include <QEvent>
#include <QMouseEvent>

namespace widgetry {

ButtonBase::ButtonBase(QWidget* parent) : Label(parent) {}

void ButtonBase::begin_press() {
  down_ = true;
  on_press();
  emit pressed();
}

void ButtonBase::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !collide_point(e->position())) {
    e->ignore();
    return;
  }
  e->accept();
  begin_press();
}

void ButtonBase::changeEvent(QEvent* e) {
  Label::changeEvent(e);
  if (e->type() == QEvent::EnabledChange && !isEnabled() && down_) {
    down_ = false;
    on_cancel();
  }
}

void ButtonBase::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !down_) {
    e->ignore();
    return;
  }
  e->accept();
  down_ = false;
  // Qt sends the release to the widget that took the press even when the pointer has left it, so
  // the position decides between release and cancel.
  if (collide_point(e->position())) {
    on_release();
    emit released();
  } else {
    on_cancel();
  }
}

}  // namespace widgetry
