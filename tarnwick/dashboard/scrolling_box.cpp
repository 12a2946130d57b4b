/*
 * Sizes a tab's content to the viewport's width and to the larger of the viewport's height and the
 * height it needs, again at each resize of the viewport.
 */
#include <tarnwick/dashboard/scrolling_box.h>

#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tarnwick::dashboard {

ScrollingBox::ScrollingBox(QWidget* content, Needed needed, QWidget* parent)
    : QScrollArea(parent), needed_(std::move(needed)) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // fit() sets the content's size itself; a resizable widget would be sized by the scroll area
  // instead.
  setWidgetResizable(false);
  // The tab's own colour shows through.
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  setWidget(content);
}

bool ScrollingBox::viewportEvent(QEvent* e) {
  const bool handled = QScrollArea::viewportEvent(e);
  if (e->type() == QEvent::Resize) fit();
  return handled;
}

void ScrollingBox::fit() {
  const int width = viewport()->width();
  const double needed = needed_ ? needed_(width) : 0.0;
  // Rounded up so that the last line is not cut: 412.3 needed in a viewport 300 high gives 413,
  // and 250 needed gives 300.
  widget()->resize(width, std::max(viewport()->height(), static_cast<int>(std::ceil(needed))));
}

double wrapped_height(const widgetry::Label& label, double width) {
  QFont font = label.font_for_text();
  font.setPixelSize(label.drawn_pixel_size());
  // Stays at 1 pixel or more when the padding takes up the whole width.
  const double inner = std::max(1.0, width - 2 * label.padding_x());
  const QRectF text =
      QFontMetricsF(font).boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, label.text());
  return text.height() + 2 * label.padding_y();
}

}  // namespace tarnwick::dashboard
