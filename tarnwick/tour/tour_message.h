// The tour panel's message: plain text wrapped at the label's width, lines set a little closer
// than the font's own spacing, from the top left. It measures itself the way it draws.
#pragma once

#include <widgetry/label.h>

namespace tarnwick::tour {

class TourMessage : public widgetry::Label {
 public:
  static constexpr double LINE_HEIGHT = 0.9;  // of the font's line spacing
  static constexpr double PADDING = 1;        // pixels, each side

  explicit TourMessage(QWidget* parent = nullptr);

  // The height the text takes when wrapped at `width` (padding included).
  double text_height(double width) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace tarnwick::tour
