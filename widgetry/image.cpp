#include <widgetry/image.h>
#include <widgetry/resources.h>

#include <QPainter>

namespace widgetry {

Image::Image(QWidget* parent) : Widget(parent) {}

void Image::set_source(const QString& source) {
  source_ = source;
  load();
}

void Image::reload() { load(); }

void Image::load() { set_texture(source_.isEmpty() ? QImage() : load_image(source_)); }

void Image::set_texture(const QImage& image) {
  texture_ = image;
  update();
}

void Image::set_fit_mode(FitMode mode) {
  fit_mode_ = mode;
  update();
}

void Image::set_opacity(double opacity) {
  opacity_ = opacity;
  update();
}

void Image::paintEvent(QPaintEvent*) {
  if (texture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(opacity_);
  const QRectF b(box());
  p.setClipRect(b);
  p.drawImage(fit_rect(texture_.size(), b, fit_mode_), texture_);
}

}  // namespace widgetry
