/*
 * Both overloads hand a reader to one routine that reads the header, chooses a decode size,
 * applies the pixel cap and only then decodes. The size and any refusal must be settled before
 * read(), because that call allocates the pixels. Sizes are compared as the picture is shown,
 * after any quarter turn.
 */
#include <widgetry/preview_decode.h>

#include <QImageIOHandler>
#include <QImageReader>

namespace widgetry {

namespace {

// Widened before multiplying: 70000 x 70000 is 4.9 billion, too large for a 32-bit int.
qint64 pixels(const QSize& size) {
  return static_cast<qint64>(size.width()) * static_cast<qint64>(size.height());
}

// `max_decoded_pixels` 0: no cap.
PreviewPicture decode_with(QImageReader& reader, const QSize& bound, qint64 max_decoded_pixels) {
  reader.setAutoTransform(true);
  PreviewPicture out;
  QSize stored = reader.size();
  if (stored.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
    stored.transpose();
  if (stored.isValid() && bound.isValid() &&
      (stored.width() > bound.width() || stored.height() > bound.height())) {
    QSize scaled = stored.scaled(bound, Qt::KeepAspectRatio);
    // Very thin pictures round down to nothing: 5000 x 5 fitted into 512 x 512 gives a height of
    // 0, raised here to 1.
    scaled = scaled.expandedTo(QSize(1, 1));
    // The reader scales before it turns the picture.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
    reader.setScaledSize(scaled);
  }
  if (max_decoded_pixels > 0) {
    // Under a cap, an unknown size means an unknown cost, so nothing is decoded.
    if (!stored.isValid()) return out;
    // Other readers that take a scaled size (PNG among them) decode the whole picture first.
    const QByteArray format = reader.format();
    const bool scales_while_decoding = format == "jpeg" || format == "jpg" || format == "svg";
    // Bounded to 512 x 512, a 6000 x 4000 JPEG counts as 512 x 341, a PNG as the full 24 million
    // pixels.
    const QSize decoded =
        scales_while_decoding && reader.scaledSize().isValid() ? reader.scaledSize() : stored;
    if (pixels(decoded) > max_decoded_pixels) return out;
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

}  // namespace

PreviewPicture decode_preview(const QString& file, const QSize& bound) {
  QImageReader reader(file);
  return decode_with(reader, bound, 0);
}

PreviewPicture decode_preview(QIODevice& device, const QSize& bound, qint64 max_decoded_pixels) {
  QImageReader reader(&device);
  return decode_with(reader, bound, max_decoded_pixels);
}

}  // namespace widgetry
