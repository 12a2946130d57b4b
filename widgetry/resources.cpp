#include <widgetry/resources.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <mutex>

namespace widgetry {

namespace {
std::mutex g_mutex;
QStringList& folders() {
  static QStringList list;
  return list;
}
}  // namespace

void add_resource_path(const QString& folder) {
  std::lock_guard lock(g_mutex);
  if (!folders().contains(folder)) folders().append(folder);
}

QStringList resource_paths() {
  std::lock_guard lock(g_mutex);
  return folders();
}

QString resolve_resource(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo direct(path);
  if (direct.isAbsolute()) return direct.isFile() ? path : QString();
  for (const QString& folder : resource_paths()) {
    const QFileInfo candidate(QDir(folder).filePath(path));
    if (candidate.isFile()) return candidate.filePath();
  }
  return direct.isFile() ? direct.absoluteFilePath() : QString();
}

QImage load_image(const QString& path) {
  const QString file = resolve_resource(path);
  if (file.isEmpty()) return {};
  QImageReader reader(file);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace widgetry
