#include <widgetry/font_family.h>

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

}  // namespace widgetry
