// A tab's content that scrolls when the tab is too short for it (a phone held sideways): the
// content keeps the height it needs at the tab's width, and never less than the tab's own.
#pragma once

#include <widgetry/label.h>

#include <QScrollArea>

#include <functional>

namespace tarnwick::dashboard {

class ScrollingBox : public QScrollArea {
 public:
  // `needed(width)`: the height in pixels the content needs at that width.
  using Needed = std::function<double(int width)>;
  ScrollingBox(QWidget* content, Needed needed, QWidget* parent = nullptr);

 protected:
  bool viewportEvent(QEvent* e) override;

 private:
  void fit();
  Needed needed_;
};

// The height `label`'s text takes wrapped at `width` pixels, its padding included.
double wrapped_height(const widgetry::Label& label, double width);

}  // namespace tarnwick::dashboard
