/*
 * Lays itself over the whole window of the widget it is opened for, and places the option list
 * against that widget. open must set the window, the anchor and open_ before reposition, which
 * does nothing otherwise; changing the options or resizing the window repositions the list while
 * it is open.
 */
#include <widgetry/drop_down.h>

#include <QEvent>
#include <QMouseEvent>

namespace widgetry {

DropDown::DropDown(QWidget* parent)
    : Widget(parent), list_(new BoxLayout(Orientation::vertical, this)) {
  hide();
  Container::set_unmanaged(this, true);
}

void DropDown::add_widget(QWidget* option) {
  list_->add_widget(option);
  reposition();
}

void DropDown::clear_widgets() {
  list_->clear_widgets();
  reposition();
}

QRect DropDown::list_geometry() const { return list_->geometry(); }

void DropDown::open(QWidget* attach_to) {
  if (attach_to == nullptr) return;
  attached_ = attach_to;
  QWidget* win = attach_to->window();
  if (window_ != win) {
    if (window_ != nullptr) window_->removeEventFilter(this);
    window_ = win;
    connect(win, &QObject::destroyed, this, [this, win] {
      // An earlier window can be destroyed after the list has moved to another; the comparison
      // keeps the current one.
      if (window_ == win) window_ = nullptr;
    });
  }
  setParent(win);
  Container::set_unmanaged(this, true);
  win->installEventFilter(this);
  open_ = true;
  reposition();
  show();
  raise();
}

void DropDown::dismiss() {
  if (!open_) return;
  open_ = false;
  if (window_ != nullptr) window_->removeEventFilter(this);
  hide();
  emit dismissed();
}

void DropDown::reposition() {
  if (!open_ || window_ == nullptr || attached_ == nullptr) return;
  setGeometry(window_->rect());
  // Subtracting the widget's position turns the box corner from parent coordinates into the
  // widget's own, which mapTo expects.
  const QRect anchor(attached_->mapTo(window_, box_geometry_of(attached_).topLeft() -
                                                   attached_->geometry().topLeft()),
                     box_geometry_of(attached_).size());
  // For an anchor covering rows 200 to 229 in a 300 px window, 80 px of options would end at 310,
  // so they start at 120 instead.
  int height = 0;
  for (QWidget* w : list_->managed_children()) height += box_geometry_of(w).height();
  // Below the widget when it fits, else above it.
  const int top = anchor.bottom() + 1 + height <= window_->height() ? anchor.bottom() + 1
                                                                    : anchor.top() - height;
  list_->setGeometry(anchor.left(), top, anchor.width(), height);
}

bool DropDown::eventFilter(QObject* watched, QEvent* e) {
  if (watched == window_ && e->type() == QEvent::Resize) reposition();
  return false;
}

void DropDown::mousePressEvent(QMouseEvent* e) {
  // The overlay covers the window, so presses outside the list land here; accepting keeps them
  // from passing on to the parent.
  e->accept();
  if (!list_->geometry().contains(e->position().toPoint())) dismiss();
}

}  // namespace widgetry
