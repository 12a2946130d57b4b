// The application's window: it fills itself with the root layout, paints the theme's background
// and reports its size changes and its first frame.
#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick::app {

class AppWindow : public QWidget {
  Q_OBJECT

 public:
  explicit AppWindow(QWidget* parent = nullptr);

  // The widget that always fills the window.
  void set_root(QWidget* root);
  void set_clear_color(const QColor& color);
  std::function<void()> on_size_changed;
  std::function<void()> on_first_frame;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QWidget* root_ = nullptr;
  bool painted_ = false;
};

}  // namespace tarnwick::app
