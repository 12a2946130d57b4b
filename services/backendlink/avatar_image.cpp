/*
 * Turns a picture file into PNG bytes through a chain of steps: measure the file, check the
 * claimed dimensions, decode under a memory limit, convert, shrink if the file is large, encode.
 * Each failure of the picture leaves as an AvatarImageError whose kind tells size from unreadable
 * content.
 */
#include <services/backendlink/avatar_image.h>
#include <services/backendlink/lanczos_resize.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <filesystem>
#include <string>

namespace backendlink {

std::string prepare_avatar_png(const std::string& file_path) {
  // A file that cannot be measured counts as large.
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(file_path, ec);
  if (ec) size = ONE_MB + 1;

  QImageReader reader(QString::fromStdString(file_path));
  reader.setAllocationLimit(DECODE_LIMIT_MB);
  // The header's size, read before any pixel: a picture that claims too many is never decoded.
  if (const QSize claimed = reader.size(); claimed.isValid()) {
    // Widened before multiplying, since 100000 x 100000 would overflow an int. 8000 x 5000 is
    // exactly 40000000 and still passes. When the header gives no size this check is skipped, and
    // the allocation limit alone bounds the decode.
    const long long pixels = static_cast<long long>(claimed.width()) * claimed.height();
    if (pixels > MAX_SOURCE_PIXELS) {
      throw AvatarImageError(AvatarImageError::Kind::too_large,
                             "the picture is too large: " + std::to_string(claimed.width()) +
                                 " x " + std::to_string(claimed.height()));
    }
  }
  QImage picture = reader.read();
  if (picture.isNull()) {
    // Qt has no error code of its own for the allocation limit, so the message text tells it from
    // a damaged file.
    const bool refused_for_size =
        reader.error() == QImageReader::InvalidDataError &&
        reader.errorString().contains(QStringLiteral("allocation"), Qt::CaseInsensitive);
    throw AvatarImageError(
        refused_for_size ? AvatarImageError::Kind::too_large : AvatarImageError::Kind::unreadable,
        "cannot read the picture: " + reader.errorString().toStdString());
  }
  if (picture.format() != QImage::Format_RGBA8888) {
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
  }
  // The file's bytes decide, not its dimensions: a 3000 x 3000 picture in a file of 900000 bytes
  // keeps its size.
  if (size > ONE_MB) {
    const QSize fitted = fit_within(picture.size(), {AVATAR_BOX, AVATAR_BOX});
    if (fitted != picture.size()) picture = lanczos_resize(picture, fitted);
  }

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(0);  // Qt maps low PNG quality to the strongest compression
  if (!writer.write(picture)) {
    throw AvatarImageError(AvatarImageError::Kind::unreadable,
                           "cannot encode the picture: " + writer.errorString().toStdString());
  }
  return bytes.toStdString();
}

}  // namespace backendlink
