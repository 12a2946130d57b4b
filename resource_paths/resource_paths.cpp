/*
 * Keeps one ordered list of folders and resolves a relative path to the first of them that holds
 * it as a file. Every access to the list takes the same mutex, and lookups walk a copy, so the
 * disk is checked without holding the lock.
 */
#include <resource_paths/resource_paths.h>

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace resource_paths {

namespace {
std::mutex g_mutex;
// Built on first use, so registration works even during static initialisation; callers hold
// `g_mutex`.
QStringList& folders() {
  static QStringList list;
  return list;
}
}  // namespace

void add_resource_path(const QString& folder) {
  std::lock_guard lock(g_mutex);
  if (!folders().contains(folder)) folders().append(folder);
}

void prepend_resource_path(const QString& folder) {
  std::lock_guard lock(g_mutex);
  folders().removeAll(folder);
  folders().prepend(folder);
}

void remove_resource_path(const QString& folder) {
  std::lock_guard lock(g_mutex);
  folders().removeAll(folder);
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

}  // namespace resource_paths
