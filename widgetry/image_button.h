// An image that acts as a button: a translucent yellow overlay while the pointer is over it
// (unless hover is off), and one tenth of its opacity while disabled, applied at the next turn
// of the event loop after the change, like every disabled look of the library.
#pragma once

#include <widgetry/button_base.h>
#include <widgetry/fit_mode.h>
#include <widgetry/hover_behavior.h>

#include <QImage>

namespace widgetry {

class ImageButton : public ButtonBase, public HoverBehavior {
  Q_OBJECT

 public:
  static constexpr double DEFAULT_OPACITY = 1.0;
  static constexpr double DISABLED_OPACITY = 0.1;
  static constexpr Rgba HOVER_COLOR{1, 1, 0, 0.5};

  // 50 x 50 pixels, own size (size hint none), "contain", no source.
  explicit ImageButton(QWidget* parent = nullptr);

  const QString& source() const { return source_; }
  void set_source(const QString& path);
  FitMode fit_mode() const { return fit_mode_; }
  void set_fit_mode(FitMode mode);
  double opacity() const { return opacity_; }
  // True while the hover overlay is shown.
  bool hover_overlay_shown() const { return overlay_shown_; }
  const QImage& image() const { return image_; }

 protected:
  void on_enter() override;
  void on_leave() override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void update_disabled_appearance();

  QString source_;
  QImage image_;
  FitMode fit_mode_ = FitMode::contain;
  double opacity_ = DEFAULT_OPACITY;
  bool overlay_shown_ = false;
};

}  // namespace widgetry
