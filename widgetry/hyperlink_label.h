// A label whose reference spans are web links: a press on a span's text opens its address in
// the browser, through the one URL opener (http and https only). Presses within 0.15 s of an
// accepted one open nothing. Markup is always on.
#pragma once

#include <widgetry/label.h>

namespace widgetry {

class HyperlinkLabel : public Label {
  Q_OBJECT

 public:
  static constexpr double LINK_DEBOUNCE_SECONDS = 0.15;

  explicit HyperlinkLabel(const QString& text = {}, QWidget* parent = nullptr);

  // The label keeps markup on whatever the caller asks.
  void set_markup(bool) override {}
  void open_link(const QString& ref);

 signals:
  void ref_pressed(const QString& ref);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace widgetry
