/*
 * Turns a value and a maximum into a bar width, a label text and a label font size. Setting either
 * number, moving and resizing all run redraw(), which stores the results that paintEvent() and
 * overflow() read later, so painting itself computes no progress.
 */
#include <uiclock/schedule_once.h>
#include <widgetry/label.h>
#include <widgetry/labeled_progress_bar.h>
#include <widgetry/paint_shapes.h>

#include <QPainter>

#include <cmath>

namespace widgetry {

LabeledProgressBar::LabeledProgressBar(QWidget* parent) : Widget(parent), label_(new Label(this)) {
  label_->set_halign(HAlign::right);
  label_->set_valign(VAlign::middle);
  label_->set_color(label_color_);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  uiclock::schedule_once_for(this, [this] { redraw(); });
}

void LabeledProgressBar::set_value(Number v) {
  value_ = v;
  redraw();
}

void LabeledProgressBar::set_max(Number m) {
  max_ = m;
  redraw();
}

QString LabeledProgressBar::text() const { return label_->text(); }

void LabeledProgressBar::redraw() {
  const QRect b = box();
  bar_width_ = progress_bar_width(value_, max_, b.width());
  label_->set_text(progress_text(value_, max_));
  label_->set_font_size(0.4 * b.height());
  label_->setGeometry(b);
  // The colour setters neither repaint nor touch these copies, so a repaint between two redraws
  // still shows the old colours.
  drawn_bar_color_ = bar_color_;
  drawn_bg_color_ = bg_color_;
  label_->set_color(label_color_);
  refresh_overflow();
  update();
}

void LabeledProgressBar::resizeEvent(QResizeEvent* e) {
  Widget::resizeEvent(e);
  redraw();
}

void LabeledProgressBar::moveEvent(QMoveEvent* e) {
  Widget::moveEvent(e);
  redraw();
}

QMargins LabeledProgressBar::overflow() const {
  // Only the right margin can grow: a bar of 230.5 in a box 200 wide is 30.5 beyond, rounded up to
  // 31.
  const double beyond = bar_width_ - box().width();
  return QMargins(0, 0, beyond > 0 ? static_cast<int>(std::ceil(beyond)) : 0, 0);
}

void LabeledProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b(box());
  p.fillPath(rounded_rect_path(b, {RADIUS}), to_qcolor(drawn_bg_color_));
  if (bar_width_ > 0) {
    p.fillPath(rounded_rect_path(QRectF(b.left(), b.top(), bar_width_, b.height()), {RADIUS}),
               to_qcolor(drawn_bar_color_));
  }
}

}  // namespace widgetry
