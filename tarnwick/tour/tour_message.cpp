/*
 * Wraps the text with one shared routine, used both to measure the height for a given width and to
 * paint. The overlay's layout asks for the height first and sizes the label from it, so the two
 * must use the same font, padding and line step or the last line would be cut off.
 */
#include <tarnwick/tour/tour_message.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace tarnwick::tour {

namespace {

// The wrapped lines of `text`, each placed at its own top, `width` wide at most.
std::vector<QTextLine> lay_out(QTextLayout& layout, double width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double step = TourMessage::LINE_HEIGHT * QFontMetricsF(layout.font()).height();
  std::vector<QTextLine> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Padding can push a narrow width to zero or below; a line gets at least one pixel.
    line.setLineWidth(std::max(1.0, width));
    line.setPosition(QPointF(0, step * static_cast<double>(lines.size())));
    lines.push_back(line);
  }
  layout.endLayout();
  return lines;
}

}  // namespace

TourMessage::TourMessage(QWidget* parent) : widgetry::Label(parent) {
  set_halign(widgetry::HAlign::left);
  set_valign(widgetry::VAlign::top);
  set_padding(PADDING, PADDING);
  set_wrap(true);
}

double TourMessage::text_height(double width) const {
  if (text().isEmpty()) return 2 * PADDING;
  QTextLayout layout(text(), font_for_text());
  const std::vector<QTextLine> lines = lay_out(layout, width - 2 * PADDING);
  const double full = QFontMetricsF(font_for_text()).height();
  const double step = LINE_HEIGHT * full;
  // The last line needs its full height, not the tightened step. With a font height of 20 and
  // three lines: 2 + 2 * 18 + 20 = 58.
  return 2 * PADDING + step * static_cast<double>(lines.size() - 1) + full;
}

void TourMessage::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(widgetry::to_qcolor(current_text_color()));
  QTextLayout layout(text(), font_for_text());
  lay_out(layout, box().width() - 2 * PADDING);
  layout.draw(&p, QPointF(box().left() + PADDING, box().top() + PADDING));
}

}  // namespace tarnwick::tour
