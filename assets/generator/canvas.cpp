/*
 * Gives drawings a premultiplied ARGB image, cleared because a new QImage holds uninitialised
 * pixels, and a painter with its smoothing hints on.
 */
#include <assets/generator/canvas.h>

namespace assetgen {

QImage transparent_image(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void prepare_painter(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace assetgen
