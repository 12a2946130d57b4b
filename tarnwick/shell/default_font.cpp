#include <tarnwick/shell/default_font.h>

#include <tarnlog/logger.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

namespace tarnwick::shell {

std::string apply_default_font(const FontSetup& font) {
  QString family;
  for (const auto& file : {font.regular, font.bold}) {
    if (file.empty()) continue;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
    if (id < 0) {
      TARN_LOG_WARN("Font could not be loaded: {}", file);
      continue;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (family.isEmpty() && !families.isEmpty()) family = families.front();
  }
  if (family.isEmpty()) return {};
  QGuiApplication::setFont(QFont(family));
  return family.toStdString();
}

}  // namespace tarnwick::shell
