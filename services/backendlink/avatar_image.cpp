#include <services/backendlink/avatar_image.h>
#include <services/backendlink/lanczos_resize.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <filesystem>
#include <stdexcept>

namespace backendlink {

std::string prepare_avatar_png(const std::string& file_path) {
  // A file that cannot be measured counts as large.
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(file_path, ec);
  if (ec) size = ONE_MB + 1;

  QImageReader reader(QString::fromStdString(file_path));
  QImage picture = reader.read();
  if (picture.isNull()) {
    throw std::runtime_error("cannot read the picture: " + reader.errorString().toStdString());
  }
  if (picture.format() != QImage::Format_RGBA8888) {
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
  }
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
    throw std::runtime_error("cannot encode the picture: " + writer.errorString().toStdString());
  }
  return bytes.toStdString();
}

}  // namespace backendlink
