#include <tarnwick/shell/default_font.h>

#include <tarnlog/logger.h>
#include <widgetry/font_family.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

namespace tarnwick::shell {

QString simplified_chinese_family(const QStringList& families) {
  const QString* mono = nullptr;
  for (const QString& f : families) {
    if (!f.endsWith(QStringLiteral(" SC"))) continue;
    if (!f.contains(QStringLiteral("Mono"))) return f;
    if (mono == nullptr) mono = &f;
  }
  if (mono != nullptr) return *mono;
  return families.isEmpty() ? QString() : families.front();
}

std::string apply_default_font(const FontSetup& font) {
  QString family;
  for (const auto& file : {font.regular, font.bold}) {
    if (file.empty()) continue;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
    if (id < 0) {
      TARN_LOG_WARN("Font could not be loaded: {}", file);
      continue;
    }
    if (family.isEmpty())
      family = simplified_chinese_family(QFontDatabase::applicationFontFamilies(id));
  }
  if (family.isEmpty()) return {};
  QGuiApplication::setFont(QFont(family));
  widgetry::set_default_font_family(family);
  return family.toStdString();
}

}  // namespace tarnwick::shell
