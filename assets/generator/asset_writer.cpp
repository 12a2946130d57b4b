/*
 * Stores finished bytes under the asset folder and encodes images as PNG in memory, turning
 * failures into exceptions.
 */
#include <assets/generator/asset_writer.h>

#include <QBuffer>
#include <QSaveFile>
#include <QString>

#include <stdexcept>
#include <string>

namespace assetgen {

void write_asset(const std::filesystem::path& root, std::string_view relative,
                 const QByteArray& bytes) {
  const std::filesystem::path target = root / std::filesystem::path(std::string(relative));
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) {
    throw std::runtime_error("cannot create folder " + target.parent_path().string() + ": " +
                             error.message());
  }
  QSaveFile file(QString::fromStdString(target.string()));
  // The order matters: commit() renames the temporary file into place only after a complete write.
  // A failed open or short write skips it, and QSaveFile then discards the temporary file, leaving
  // any earlier target as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error("cannot write " + target.string() + ": " +
                             file.errorString().toStdString());
  }
}

QByteArray png_bytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    throw std::runtime_error("cannot encode a PNG picture");
  }
  return bytes;
}

}  // namespace assetgen
