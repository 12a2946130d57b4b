#include <widgetry/preview_decode.h>

#include <QImageIOHandler>
#include <QImageReader>

namespace widgetry {

PreviewPicture decode_preview(const QString& file, const QSize& bound) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  PreviewPicture out;
  QSize stored = reader.size();
  if (stored.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
    stored.transpose();
  if (stored.isValid() && bound.isValid() &&
      (stored.width() > bound.width() || stored.height() > bound.height())) {
    QSize scaled = stored.scaled(bound, Qt::KeepAspectRatio);
    scaled = scaled.expandedTo(QSize(1, 1));
    // The reader scales before it turns the picture.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
    reader.setScaledSize(scaled);
  }
  out.image = reader.read();
  if (out.image.isNull()) return out;
  out.full_size = stored.isValid() ? stored : out.image.size();
  // Formats that cannot scale while they decode come back whole.
  if (bound.isValid() &&
      (out.image.width() > bound.width() || out.image.height() > bound.height())) {
    out.image = out.image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return out;
}

}  // namespace widgetry
