// The guided tour's layer over the whole window. While a step shows it dims everything below,
// outlines the step's target, points an arrow at it and shows a small panel with the step's
// text and two buttons, Skip and Next (Done on the last step); it takes every other press, so
// the screen can be looked at but not used. Between tours it is hidden and lets everything
// through. It holds no list of steps: a controller drives it.
#pragma once

#include <tarnwick/tour/panel_layout.h>
#include <widgetry/rgba.h>
#include <widgetry/widget.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace widgetry {
class RoundedButton;
}

namespace tarnwick::tour {

class TourMessage;

// What the overlay calls back. One set at a time: a new set replaces the whole old one, and
// the old set's on_released runs, so the tour that had the overlay knows it has lost it.
struct TourCallbacks {
  std::function<void()> on_next;
  std::function<void()> on_skip;
  std::function<void()> on_resized;  // the overlay's size changed (it follows the window's)
  std::function<void()> on_released;
};

class TourOverlay : public widgetry::Widget {
  Q_OBJECT

 public:
  static constexpr widgetry::Rgba PANEL_BG{0.12, 0.12, 0.12, 0.92};
  static constexpr widgetry::Rgba PANEL_BORDER{1, 1, 1, 0.25};
  static constexpr widgetry::Rgba DIM{0, 0, 0, 0.35};
  static constexpr widgetry::Rgba HIGHLIGHT{1, 1, 0, 0.95};
  static constexpr double BUTTON_DEBOUNCE = 0.3;  // seconds

  // Built hidden; the language ("ENG" or "CHN") picks the button texts.
  explicit TourOverlay(const std::string& language = "ENG", QWidget* parent = nullptr);
  ~TourOverlay() override;

  // Shows one step: the target in window coordinates, its text, whether it is the last one
  // (the right button reads Done) and the side of the target for the panel.
  void show_step(const widgetry::BoxF& rect, const QString& text, bool is_last = false,
                 PanelLocation location = PanelLocation::bottom);
  // hide() (QWidget's) ends the step and lets every press through; the overlay shows again
  // only through show_step.
  void setVisible(bool visible) override;

  void set_callbacks(TourCallbacks callbacks);
  // The buttons take the language's texts at once, Next even on the last step.
  void set_language(const std::string& language);
  const std::string& language() const { return language_; }
  // "next", "done" or "skip" in the current language (English for an unknown language; an
  // unknown key is shown as it is).
  QString button_text(std::string_view key) const;

  bool showing() const { return showing_; }
  const widgetry::BoxF& target_rect() const { return target_rect_; }
  const QString& text() const { return text_; }
  PanelLocation panel_location() const { return panel_location_; }
  double pad() const { return pad_; }
  void set_pad(double pixels) { pad_ = pixels; }
  // A phone's least button height in pixels, for Skip and Next (0: none).
  void set_min_button_height(double pixels) { min_button_height_ = pixels; }
  // The panel's layout and the arrow of the step on show; none while hidden.
  const std::optional<PanelLayout>& panel_layout() const { return layout_; }
  const std::optional<Arrow>& arrow() const { return arrow_; }

  QWidget* panel = nullptr;
  TourMessage* msg = nullptr;
  widgetry::RoundedButton* btn_skip = nullptr;
  widgetry::RoundedButton* btn_next = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  // Every press, release, move and wheel turn that reaches the overlay itself (not one of the
  // two buttons) ends here.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  class DrawLayer;
  void redraw();

  std::string language_;
  widgetry::BoxF target_rect_;
  QString text_;
  PanelLocation panel_location_ = PanelLocation::bottom;
  double pad_ = 12;
  double min_button_height_ = 0;
  bool showing_ = false;
  std::optional<PanelLayout> layout_;
  std::optional<Arrow> arrow_;
  DrawLayer* layer_ = nullptr;
  TourCallbacks callbacks_;
};

}  // namespace tarnwick::tour
