#include <platform/device/system_locale.h>

#include <QLocale>
#include <QString>

namespace platform {

SystemLocale os_default_locale() {
  SystemLocale result;
  const QString name = QLocale::system().name();
  // Qt answers "C" when the system names no locale.
  if (!name.isEmpty() && name != QLatin1String("C")) result.name = name.toStdString();
  result.encoding = "UTF-8";
  return result;
}

}  // namespace platform
