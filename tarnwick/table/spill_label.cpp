/*
 * Lets a label's text draw past its box by a margin measured from the font. overflow() works out
 * that margin; paintEvent() compares it with the room around the box and, when that is too small,
 * posts one refresh for later. A text change refreshes at once through the signal.
 */
#include <tarnwick/table/spill_label.h>
#include <uiclock/schedule_once.h>

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tarnwick::table {

SpillLabel::SpillLabel(const QString& text, QWidget* parent) : widgetry::Label(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  set_halign(widgetry::HAlign::center);
  set_valign(widgetry::VAlign::middle);
  set_text(text);
  connect(this, &widgetry::Label::text_changed, this, [this] { refresh_overflow(); });
}

QMargins SpillLabel::overflow() const {
  const QRect box = this->box();
  const QSizeF text = QFontMetricsF(font_for_text())
                          .size(0, this->text().isEmpty() ? QStringLiteral(" ") : this->text());
  // Half the excess goes on each side, plus 2 pixels, rounded up: a text 130 wide in a box 100
  // wide gives 17.
  const int dx = static_cast<int>(std::ceil(std::max(0.0, (text.width() - box.width()) / 2 + 2)));
  const int dy = static_cast<int>(std::ceil(std::max(0.0, (text.height() - box.height()) / 2 + 2)));
  return QMargins(dx, dy, dx, dy);
}

void SpillLabel::paintEvent(QPaintEvent* e) {
  // A new font size reaches the margin at the next turn.
  const QMargins needed = overflow();
  const QRect outer = rect();
  const QRect inner = box();
  const bool short_of_room =
      inner.left() - outer.left() < needed.left() || inner.top() - outer.top() < needed.top();
  if (short_of_room && !refresh_posted_) {
    // Repeated paints before the refresh runs post nothing more. The flag drops first in the
    // callback, so a later paint can post again.
    refresh_posted_ = true;
    uiclock::schedule_once_for(this, [this] {
      refresh_posted_ = false;
      refresh_overflow();
    });
  }
  widgetry::Label::paintEvent(e);
}

}  // namespace tarnwick::table
