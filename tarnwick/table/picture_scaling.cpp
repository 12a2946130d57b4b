/*
 * Turns a picture file into images ready to draw in separate steps: read the compressed bytes and
 * size, work out the pixel size for a box, then decode and scale. Failure is reported by empty
 * results, not exceptions: an invalid size from the first step, null images from the last.
 */
#include <tarnwick/table/picture_scaling.h>
#include <widgetry/resources.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace tarnwick::table {

namespace {

QImage decoded(const QByteArray& bytes) {
  QBuffer buffer;
  // The data is set before opening because QBuffer ignores setData once it is open.
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace

PictureSource read_picture_source(const QString& path) {
  PictureSource source;
  const QString file = resource_paths::resolve_resource(path);
  if (file.isEmpty()) return source;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return source;
  source.bytes = in.readAll();
  QBuffer buffer(&source.bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  source.size = reader.size();
  if (!source.size.isValid()) source.bytes.clear();
  return source;
}

QSize drawn_pixel_size(QSize native, QSizeF box, widgetry::FitMode mode) {
  // Sides are rounded to the nearest pixel, so 0.3 becomes 0 and is lifted to 1.
  const QRectF target = widgetry::fit_rect(QSizeF(native), QRectF(QPointF(), box), mode);
  return {std::max(1, static_cast<int>(std::lround(target.width()))),
          std::max(1, static_cast<int>(std::lround(target.height())))};
}

std::vector<QImage> scaled_pictures(const QByteArray& bytes, const std::vector<QSize>& sizes) {
  // Sized up front, so a failed decode still yields one null image per requested size.
  std::vector<QImage> out(sizes.size());
  const QImage image = decoded(bytes);
  if (image.isNull()) return out;
  for (std::size_t i = 0; i < sizes.size(); ++i)
    out[i] = image.scaled(sizes[i], Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return out;
}

}  // namespace tarnwick::table
