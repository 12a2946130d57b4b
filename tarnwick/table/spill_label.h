// A label whose text may run past its box, centred on it, as the table's message line and the
// splash's notice do: a long message stays readable over its neighbours instead of being cut.
// Touches pass through to what lies beneath.
#pragma once

#include <widgetry/label.h>

namespace tarnwick::table {

class SpillLabel : public widgetry::Label {
  Q_OBJECT

 public:
  explicit SpillLabel(const QString& text = {}, QWidget* parent = nullptr);

 protected:
  QMargins overflow() const override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool refresh_posted_ = false;
};

}  // namespace tarnwick::table
