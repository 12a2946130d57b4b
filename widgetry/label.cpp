/*
 * Draws text in a box by one of two routes: plain text straight through QPainter, markup through a
 * QTextDocument built on first use and rebuilt when marked dirty. Setters that affect the text's
 * size or layout call restyle, which also drops a held size; those for colour and horizontal
 * alignment only mark the document dirty. Both routes record the pixel size they used, which
 * hold_fitted_size can then freeze.
 */
#include <widgetry/font_family.h>
#include <widgetry/label.h>
#include <widgetry/markup.h>
#include <widgetry/metrics.h>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace widgetry {

Label::Label(QWidget* parent)
    : Widget(parent), font_size_(sp(15)), font_name_(default_font_family()) {}

Label::~Label() = default;

void Label::set_text(const QString& text) {
  // Setting the same text again emits no signal and keeps a held size.
  if (text == text_) return;
  text_ = text;
  restyle();
  update();
  emit text_changed(text_);
}

void Label::set_font_size(double pixels) {
  font_size_ = pixels;
  restyle();
  update();
}

void Label::set_bold(bool bold) {
  bold_ = bold;
  restyle();
  update();
}

void Label::set_font_name(const QString& family) {
  font_name_ = family;
  restyle();
  update();
}

void Label::set_color(const Rgba& c) {
  color_ = c;
  // Link colours are written into the document's style sheet, so a new colour needs a rebuild. A
  // held size stays, as the text's width has not changed.
  doc_dirty_ = true;
  update();
}

void Label::set_disabled_color(const Rgba& c) {
  disabled_color_ = c;
  doc_dirty_ = true;
  update();
}

void Label::set_halign(HAlign a) {
  halign_ = a;
  doc_dirty_ = true;
  update();
}

void Label::set_valign(VAlign a) {
  // No rebuild is needed: document_origin works out the vertical position at each call.
  valign_ = a;
  update();
}

void Label::set_padding(double x, double y) {
  padding_x_ = x;
  padding_y_ = y;
  restyle();
  update();
}

void Label::set_markup(bool on) {
  markup_ = on;
  restyle();
  update();
}

void Label::set_shorten(bool on) {
  shorten_ = on;
  update();
}

void Label::set_wrap(bool on) {
  wrap_ = on;
  restyle();
  update();
}

void Label::set_fit_width(bool on) {
  fit_width_ = on;
  restyle();
  update();
}

QFont Label::font_for_text() const {
  QFont f(font_name_);
  // Rounds to the nearest whole pixel, 14.6 to 15, and never below 1, because Qt accepts only
  // sizes above zero.
  f.setPixelSize(std::max(1, static_cast<int>(font_size_ + 0.5)));
  f.setBold(bold_);
  return f;
}

int Label::drawn_pixel_size() const {
  return held_pixel_size_ > 0 ? held_pixel_size_ : fitted_pixel_size(font_for_text());
}

void Label::hold_fitted_size() {
  // Before the first drawing the last size is 0, which holds nothing.
  if (fit_width_ && !wrap_) held_pixel_size_ = last_drawn_pixel_size_;
}

void Label::restyle() {
  doc_dirty_ = true;
  held_pixel_size_ = 0;
}

int Label::fitted_pixel_size(const QFont& f) const {
  if (!fit_width_ || wrap_ || text_.isEmpty()) return f.pixelSize();
  // Markup is measured without its tags, which take no room on screen.
  const double wide = QFontMetricsF(f).horizontalAdvance(markup_ ? markup_to_plain(text_) : text_);
  // The text may already spill into the padding; it shrinks only where it would leave the box.
  const double room = box().width() - 2 * dp(2);
  // Also keeps a zero width out of the division below.
  if (wide <= room || wide <= 0) return f.pixelSize();
  // Text 200 wide in room for 150 at 20 pixels is drawn at 15. The cast rounds down, so the result
  // does not exceed the room.
  return std::max(1, static_cast<int>(f.pixelSize() * room / wide));
}

void Label::preload_font_size(double pixels) const {
  if (text_.isEmpty() || markup_) return;
  QFont f = font_for_text();
  f.setPixelSize(std::max(1, static_cast<int>(pixels + 0.5)));
  // Fits the requested size to the present box and passes over any held size, which belongs to the
  // old font setting.
  f.setPixelSize(fitted_pixel_size(f));
  // Glyphs are cached per font whatever the device, so a small scratch image will do.
  const QSize room =
      QFontMetricsF(f).size(Qt::TextSingleLine, text_).toSize().boundedTo({512, 128});
  // An empty size would make a null image, which cannot be painted on.
  if (room.isEmpty()) return;
  QImage scratch(room, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  QPainter p(&scratch);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(f);
  p.setPen(to_qcolor(current_text_color()));
  p.drawText(QRectF(QPointF(0, 0), QSizeF(room)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
             text_);
}

Rgba Label::current_text_color() const { return isEnabled() ? color_ : disabled_color_; }

QRectF Label::text_area() const {
  return QRectF(box()).adjusted(padding_x_, padding_y_, -padding_x_, -padding_y_);
}

QTextDocument& Label::document() const {
  if (!doc_) doc_ = std::make_unique<QTextDocument>();
  if (doc_dirty_) {
    doc_dirty_ = false;
    // Qt's default margin would shift the text away from the padded area.
    doc_->setDocumentMargin(0);
    QFont f = font_for_text();
    last_drawn_pixel_size_ = drawn_pixel_size();
    f.setPixelSize(last_drawn_pixel_size_);
    doc_->setDefaultFont(f);
    // Must come before setHtml, since a default style sheet affects only HTML set after it.
    doc_->setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; color: %1; }")
                                   .arg(to_qcolor(current_text_color()).name(QColor::HexArgb)));
    QTextOption opt;
    opt.setAlignment(halign_ == HAlign::left    ? Qt::AlignLeft
                     : halign_ == HAlign::right ? Qt::AlignRight
                                                : Qt::AlignHCenter);
    opt.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc_->setDefaultTextOption(opt);
    doc_->setHtml(markup_to_html(text_));
    // Padding wider than the box would give a negative width; at least 1 keeps the width set,
    // which alignment depends on.
    doc_->setTextWidth(std::max(1.0, text_area().width()));
  }
  return *doc_;
}

QPointF Label::document_origin(const QTextDocument& doc) const {
  const QRectF area = text_area();
  const double h = doc.size().height();
  double y = area.top();
  // A document 60 high in an area of 40 starts 10 above it, so it spills equally at both ends.
  if (valign_ == VAlign::middle) y = area.top() + (area.height() - h) / 2.0;
  if (valign_ == VAlign::bottom) y = area.bottom() - h;
  return QPointF(area.left(), y);
}

QString Label::ref_at(const QPointF& local) const {
  if (!markup_) return {};
  QTextDocument& doc = document();
  // Subtracts the same origin that paint_text translates by, so a press is matched against the
  // text where it is drawn.
  return doc.documentLayout()->anchorAt(local - document_origin(doc));
}

void Label::paint_background(QPainter&) {}

void Label::paint_text(QPainter& p) {
  if (text_.isEmpty()) return;
  const QRectF area = text_area();
  if (markup_) {
    QTextDocument& doc = document();
    p.save();
    p.translate(document_origin(doc));
    QAbstractTextDocumentLayout::PaintContext ctx;
    // Text with no colour of its own in the HTML takes the palette's.
    ctx.palette.setColor(QPalette::Text, to_qcolor(current_text_color()));
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
    return;
  }
  QFont f = font_for_text();
  // Recorded at each plain drawing for hold_fitted_size to pick up.
  last_drawn_pixel_size_ = drawn_pixel_size();
  f.setPixelSize(last_drawn_pixel_size_);
  p.setFont(f);
  p.setPen(to_qcolor(current_text_color()));
  int flags = halign_ == HAlign::left    ? Qt::AlignLeft
              : halign_ == HAlign::right ? Qt::AlignRight
                                         : Qt::AlignHCenter;
  flags |= valign_ == VAlign::top      ? Qt::AlignTop
           : valign_ == VAlign::bottom ? Qt::AlignBottom
                                       : Qt::AlignVCenter;
  // Text larger than the padded area spills into the padding rather than being cut.
  flags |= Qt::TextDontClip;
  QString shown = text_;
  if (wrap_) {
    flags |= Qt::TextWordWrap;
  } else if (shorten_) {
    // Reached only for unwrapped plain text, so wrapping wins when both are set. It cuts to the
    // padded width, whereas fit_width measures against nearly the whole box.
    shown = QFontMetricsF(f).elidedText(text_, Qt::ElideRight, area.width());
  }
  p.drawText(area, flags, shown);
}

void Label::changeEvent(QEvent* e) {
  // The document's link colour depends on the enabled state.
  if (e->type() == QEvent::EnabledChange) doc_dirty_ = true;
  Widget::changeEvent(e);
}

void Label::resizeEvent(QResizeEvent* e) {
  // Only the layout width is out of date. Calling restyle here would drop a held size, which is
  // meant to outlast a resize.
  doc_dirty_ = true;
  Widget::resizeEvent(e);
}

void Label::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  paint_background(p);
  paint_text(p);
}

}  // namespace widgetry
