#include <tarnwick/app/app_window.h>

#include <widgetry/backing_store_pages.h>

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace tarnwick::app {

// The window fills its background itself: its pixels are asked for huge pages before anything
// touches them.
AppWindow::AppWindow(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void AppWindow::set_root(QWidget* root) {
  root_ = root;
  root_->setParent(this);
  root_->setGeometry(rect());
  root_->show();
}

void AppWindow::set_clear_color(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
}

void AppWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (root_ != nullptr) root_->setGeometry(rect());
  if (on_size_changed) on_size_changed();
}

void AppWindow::paintEvent(QPaintEvent* e) {
  widgetry::fill_window_background(this, e->region());
  if (painted_) return;
  painted_ = true;
  // The children paint after the window in the same frame; the frame is done at the next turn.
  if (on_first_frame) QTimer::singleShot(0, this, [this] { on_first_frame(); });
}

}  // namespace tarnwick::app
