/*
 * Checks a web address and hands it to the launcher that suits the platform. open_urls does the
 * work with the functions and values in a BrowserDeps, which system_browser_deps fills with the Qt
 * and device versions. The mobile branches do not fall through, so only other platforms reach
 * xdg-open and then the default opener. Each callable is tested before use, so a partly filled
 * BrowserDeps just skips that step.
 */
#include <tarnwick/shell/browser_opener.h>

#include <tarnlog/logger.h>
#include <tarnlog/plain_text.h>

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

namespace tarnwick::shell {

// The LD_ variables steer the dynamic linker and the others point desktop libraries at their
// modules; inherited, they could make the child load this application's libraries instead of its
// own. PATH and HOME are filled only when absent, so a value already set is kept.
QProcessEnvironment clean_env_for_external_gui(const QProcessEnvironment& env) {
  QProcessEnvironment copy = env;
  for (const char* name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "LD_ASSUME_KERNEL", "LD_AUDIT",
                           "LD_DEBUG", "GIO_EXTRA_MODULES", "GTK_PATH", "GI_TYPELIB_PATH",
                           "GDK_PIXBUF_MODULE_FILE", "GDK_PIXBUF_MODULEDIR"})
    copy.remove(QString::fromLatin1(name));
  if (!copy.contains(QStringLiteral("PATH"))) copy.insert(QStringLiteral("PATH"), "/usr/bin:/bin");
  if (!copy.contains(QStringLiteral("HOME"))) copy.insert(QStringLiteral("HOME"), QDir::homePath());
  return copy;
}

// Strict parsing refuses malformed text that QUrl would otherwise try to repair. A mailto address
// parses but fails on its scheme, and text without a scheme fails because the scheme is empty.
bool is_web_address(const std::string& url) {
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

// show_status is left empty for the caller to set, and process_env holds the environment as it was
// when the struct was made.
BrowserDeps system_browser_deps(const std::string& platform_name, const std::string& language) {
  BrowserDeps deps;
  deps.platform_name = platform_name;
  deps.language = language;
  deps.device = &platform::device_bridge();
  deps.find_executable = [](const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
  };
  deps.start_detached = [](const std::string& program, const QStringList& args,
                           const QProcessEnvironment& env) {
    // The detached child outlives this local QProcess. The null device keeps its output from
    // mixing with the application's own.
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(args);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
  };
  deps.open_default = [](const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
  };
  return deps;
}

void open_urls(const std::string& web_url, const BrowserDeps& deps) {
  const QUrl url(QString::fromStdString(web_url));
  if (!is_web_address(web_url)) {
    TARN_LOG_WARN("Not opening an address that is not http or https: scheme '{}'",
                  url.scheme().toStdString());
    return;
  }
  TARN_LOG_INFO("Opening webpage: {}://{}", url.scheme().toStdString(), url.host().toStdString());
  if (deps.show_status)
    deps.show_status(deps.language == "CHN" ? "正在打开链接。。。" : "Opening link ...");

  if (deps.platform_name == "ios") {
    try {
      if (deps.device) deps.device->open_url(web_url);
    } catch (...) {
    }
    return;
  }
  if (deps.platform_name == "android") {
    try {
      if (deps.device) deps.device->open_url(web_url);
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("Android open_url failed: {}", e.what());
    }
    return;
  }
  // Case is ignored here, so "Linux" and "linux" both match, while the two mobile names above must
  // be lower case.
  if (tarnlog::equals_ignoring_case(deps.platform_name, "linux") && deps.find_executable) {
    const std::string xdg = deps.find_executable("xdg-open");
    if (!xdg.empty()) {
      try {
        TARN_LOG_INFO("Using xdg-open at {}", xdg);
        QProcessEnvironment env = clean_env_for_external_gui(deps.process_env);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                 "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"}) {
          const QString value = deps.process_env.value(QString::fromLatin1(name));
          if (!value.isEmpty()) env.insert(QString::fromLatin1(name), value);
        }
        // The address travels as one argument, with no shell to split it. True means only that
        // xdg-open started; false or a std::exception leads on to the default opener below.
        if (deps.start_detached && deps.start_detached(xdg, {url.toString()}, env)) return;
        TARN_LOG_ERROR("xdg-open failed: {}", "the program could not be started");
      } catch (const std::exception& e) {
        TARN_LOG_ERROR("xdg-open failed: {}", e.what());
      }
    }
  }
  try {
    if (deps.open_default) deps.open_default(web_url);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Opening the default browser failed for {}: {}", web_url, e.what());
  }
}

}  // namespace tarnwick::shell
