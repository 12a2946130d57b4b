/*
 * Walks the widgets under a root and turns layout problems into lines of text. For a label,
 * text_block works out the rectangle its text takes up, and cut_by compares that with the label
 * and then with its ancestors, moving outwards. For a button, the box is measured against a
 * minimum when one is given. Nothing is rendered: the result rests on geometry and font metrics
 * alone.
 */
#include <testsupport/shots/layout_check.h>

#include <widgetry/button_base.h>
#include <widgetry/label.h>

#include <QAbstractScrollArea>
#include <QFontMetricsF>

#include <cstdio>
#include <optional>

namespace testsupport::shots {

namespace {

QString name_of(const QWidget& w) {
  QString name = w.objectName();
  if (name.isEmpty()) name = QString::fromLatin1(w.metaObject()->className());
  return name;
}

QString described(const widgetry::Label& label) {
  // At most 40 characters, with line breaks written as two visible characters, so that a fault
  // stays on one line.
  QString text = label.text().left(40);
  text.replace('\n', QStringLiteral("\\n"));
  return name_of(label) + " \"" + text + "\"";
}

// Where the label draws its text, in its own coordinates: the block of lines as its paint lays
// them out in the padded box.
QRectF text_block(const widgetry::Label& label) {
  QFont font = label.font_for_text();
  font.setPixelSize(label.drawn_pixel_size());
  const QFontMetricsF metrics(font);
  const QRectF area =
      QRectF(label.box())
          .adjusted(label.padding_x(), label.padding_y(), -label.padding_x(), -label.padding_y());
  int flags = label.halign() == widgetry::HAlign::left    ? Qt::AlignLeft
              : label.halign() == widgetry::HAlign::right ? Qt::AlignRight
                                                          : Qt::AlignHCenter;
  flags |= label.valign() == widgetry::VAlign::top      ? Qt::AlignTop
           : label.valign() == widgetry::VAlign::bottom ? Qt::AlignBottom
                                                        : Qt::AlignVCenter;
  QString shown = label.text();
  if (label.wrap()) {
    flags |= Qt::TextWordWrap;
  } else if (label.shorten()) {
    shown = metrics.elidedText(shown, Qt::ElideRight, area.width());
  }
  // boundingRect grows past the area when the text does not fit, and that excess is what cut_by
  // looks for.
  QRectF block = metrics.boundingRect(area, flags, shown);
  // A line's box holds empty room above and below its glyphs; only the glyphs need to show.
  const double room = 0.2 * font.pixelSize();
  // With a 20 px font this takes 4 px off the top and bottom of the whole block, not of each line.
  return block.adjusted(0, room, 0, -room);
}

// The first rectangle that cuts `block` (in `label`'s coordinates): the label's own, then each
// ancestor's up to `root`. A scrolling list's viewport is the last: what it clips is reached by
// scrolling.
std::optional<QString> cut_by(const widgetry::Label& label, const QRectF& block,
                              const QWidget& root) {
  constexpr double SLACK = 1.0;
  const auto inside = [&](const QRectF& outer, const QRectF& inner) {
    return inner.left() >= outer.left() - SLACK && inner.right() <= outer.right() + SLACK &&
           inner.top() >= outer.top() - SLACK && inner.bottom() <= outer.bottom() + SLACK;
  };
  if (!inside(QRectF(label.rect()), block)) return QStringLiteral("its own box");
  const QWidget* w = &label;
  QRectF r = block;
  while (w != &root && w->parentWidget() != nullptr) {
    // pos() is in the parent's coordinates, so the shift comes before the step up. Text at 10 to
    // 30 in a label at y 280 becomes 290 to 310, which a window 300 high cuts even with SLACK.
    r.translate(w->pos());
    w = w->parentWidget();
    if (!inside(QRectF(w->rect()), r)) return name_of(*w);
    const QWidget* viewport = w->parentWidget();
    const auto* list = qobject_cast<const QAbstractScrollArea*>(
        viewport != nullptr ? viewport->parentWidget() : nullptr);
    // Here w is the list's content, already checked; the viewport and everything above it are left
    // out.
    if (list != nullptr && list->viewport() == viewport) break;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> layout_faults(const QWidget& root, double least_button_px) {
  std::vector<std::string> faults;
  // isVisibleTo asks whether the widget would show if root did, so root itself may still be
  // hidden.
  const auto shown = [&](const QWidget& w) { return w.isVisibleTo(&root) && !w.size().isEmpty(); };
  for (const widgetry::Label* label : root.findChildren<widgetry::Label*>()) {
    // text_block measures text() as plain text, so labels with markup are passed over.
    if (!shown(*label) || label->text().isEmpty() || label->markup()) continue;
    if (const auto cut = cut_by(*label, text_block(*label), root))
      faults.push_back((described(*label) + " is cut off by " + *cut).toStdString());
  }
  if (least_button_px > 0) {
    for (const widgetry::ButtonBase* button : root.findChildren<widgetry::ButtonBase*>()) {
      if (!shown(*button)) continue;
      const QSize size = button->box().size();
      // The half pixel allows for a fractional minimum against whole sizes: 39 passes for 39.5 but
      // not for 40.
      if (size.width() + 0.5 < least_button_px || size.height() + 0.5 < least_button_px)
        faults.push_back((described(*button) + QStringLiteral(" is %1x%2 px, less than %3")
                                                   .arg(size.width())
                                                   .arg(size.height())
                                                   .arg(least_button_px, 0, 'f', 1))
                             .toStdString());
    }
  }
  return faults;
}

bool report_layout_faults(const QWidget& root, double least_button_px, const QString& where) {
  const auto faults = layout_faults(root, least_button_px);
  for (const std::string& fault : faults)
    std::fprintf(stderr, "%s: %s\n", where.toLocal8Bit().constData(), fault.c_str());
  return faults.empty();
}

}  // namespace testsupport::shots
