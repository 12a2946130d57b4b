/*
 * Paints an image, then the button's text, then a hover overlay. Pointer crossings arrive through
 * HoverBehavior and enabled changes through changeEvent; both only update state and request a
 * repaint.
 */
#include <uiclock/schedule_once.h>
#include <widgetry/image_button.h>
#include <widgetry/resources.h>

#include <QEvent>
#include <QPainter>

namespace widgetry {

ImageButton::ImageButton(QWidget* parent) : ButtonBase(parent), HoverBehavior(this) {
  set_size_hint(this, std::nullopt, std::nullopt);
  resize(50, 50);
  update_disabled_appearance();
}

void ImageButton::set_source(const QString& path) {
  source_ = path;
  image_ = load_image(path);
  update();
}

void ImageButton::set_fit_mode(FitMode mode) {
  fit_mode_ = mode;
  update();
}

void ImageButton::update_disabled_appearance() {
  // The enabled state is read when the call runs, so after several quick changes the last one
  // decides the opacity.
  uiclock::schedule_once_for(this, [this] {
    opacity_ = isEnabled() ? DEFAULT_OPACITY : DISABLED_OPACITY;
    update();
  });
}

void ImageButton::changeEvent(QEvent* e) {
  ButtonBase::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) update_disabled_appearance();
}

void ImageButton::on_enter() {
  if (!hover_enabled()) return;
  overlay_shown_ = true;
  update();
}

void ImageButton::on_leave() {
  if (!overlay_shown_) return;
  overlay_shown_ = false;
  update();
}

void ImageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(opacity_);
  const QRectF b(box());
  if (!image_.isNull()) {
    // The clip keeps a picture larger than the box inside it; restoring lifts the clip before the
    // text is drawn.
    p.save();
    p.setClipRect(b);
    p.drawImage(fit_rect(image_.size(), b, fit_mode_), image_);
    p.restore();
  }
  paint_text(p);
  // The painter's opacity still applies, so at 0.1 the overlay's alpha of 0.5 comes out as 0.05.
  if (overlay_shown_) p.fillRect(b, to_qcolor(HOVER_COLOR));
}

}  // namespace widgetry
