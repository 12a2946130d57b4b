/*
 * Decides by extension and file type whether a path is a usable picture, and formats byte counts
 * as whole KB.
 */
#include <widgetry/avatar_files.h>

#include <QFileInfo>

#include <cmath>

namespace widgetry {

const QStringList& image_exts() {
  static const QStringList exts = {".png", ".jpg", ".jpeg", ".webp",
                                   ".bmp", ".gif", ".tif",  ".tiff"};
  return exts;
}

QString file_extension(const QString& path) {
  const QString name = path.section(QLatin1Char('/'), -1);
  qsizetype start = 0;
  while (start < name.size() && name[start] == QLatin1Char('.')) ++start;
  // "Photo.JPG" gives ".jpg". For ".png" the leading dot is skipped, so start is 1, the last dot
  // is 0 and the result is empty; a name without a dot gives -1 and is empty too.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < start) return {};
  return name.mid(dot).toLower();
}

bool is_image(const QString& path) {
  if (!image_exts().contains(file_extension(path))) return false;
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

QString size_text(std::int64_t bytes) {
  // In the default rounding mode 1536 bytes (1.5) and 2560 bytes (2.5) both give 2.
  const double kb = std::nearbyint(static_cast<double>(bytes) / 1024.0);
  return QString::number(static_cast<long long>(kb)) + QStringLiteral(" KB");
}

}  // namespace widgetry
