/*
 * Keeps the default family in one string guarded by a mutex, and picks and installs it from font
 * files. install_default_font() chooses a family through simplified_chinese_family(), then stores
 * it with set_default_font_family() for later default_font_family() calls.
 */
#include <widgetry/font_family.h>

#include <tarnlog/logger.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>

namespace widgetry {

namespace {
std::mutex g_mutex;
QString& family_slot() {
  static QString family = QStringLiteral("Noto Sans CJK SC");
  return family;
}
}  // namespace

QString default_font_family() {
  std::lock_guard lock(g_mutex);
  return family_slot();
}

void set_default_font_family(const QString& family) {
  if (family.isEmpty()) return;
  std::lock_guard lock(g_mutex);
  family_slot() = family;
}

QString simplified_chinese_family(const QStringList& families) {
  const QString* mono = nullptr;
  for (const QString& f : families) {
    if (!f.endsWith(QStringLiteral(" SC"))) continue;
    // A proportional match ends the search, while a monospaced one is only remembered, so "X Mono
    // SC" before "X SC" still gives "X SC".
    if (!f.contains(QStringLiteral("Mono"))) return f;
    if (mono == nullptr) mono = &f;
  }
  if (mono != nullptr) return *mono;
  return families.isEmpty() ? QString() : families.front();
}

QString install_default_font(const QStringList& files) {
  QString family;
  for (const QString& file : files) {
    if (file.isEmpty()) continue;
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) {
      TARN_LOG_WARN("Font could not be loaded: {}", file.toStdString());
      continue;
    }
    // Once found, the family stays, yet the remaining files are still registered with Qt.
    if (family.isEmpty())
      family = simplified_chinese_family(QFontDatabase::applicationFontFamilies(id));
  }
  if (family.isEmpty()) return {};
  QGuiApplication::setFont(QFont(family));
  set_default_font_family(family);
  return family;
}

}  // namespace widgetry
