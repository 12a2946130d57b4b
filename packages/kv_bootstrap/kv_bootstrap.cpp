/*
 * Routes Qt's messages into the program's logger through a message handler. The handler turns Qt's
 * message type into a log level and drops what lies below the level configure last stored. apply
 * saves the handler it replaces and restore puts it back; a mutex and a flag make a repeated call
 * of either do nothing.
 */
#include <packages/kv_bootstrap/kv_bootstrap.h>

#include <tarnlog/logger.h>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <mutex>

namespace kv_bootstrap {

namespace {

// Atomic because Qt may call the handler from several threads while configure changes the level;
// forward takes no lock.
std::atomic<int> qt_level{spdlog::level::warn};
std::mutex install_mutex;
bool installed = false;
QtMessageHandler previous = nullptr;

spdlog::level::level_enum level_of(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return spdlog::level::debug;
    case QtInfoMsg:
      return spdlog::level::info;
    case QtWarningMsg:
      return spdlog::level::warn;
    case QtCriticalMsg:
    case QtFatalMsg:
      return spdlog::level::err;
  }
  return spdlog::level::err;
}

void forward(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const auto level = level_of(type);
  if (level < qt_level.load()) return;
  const char* category = context.category;
  // Qt gives messages logged without a category the name "default", so that name is left out of
  // the line.
  if (category && *category && std::strcmp(category, "default") != 0)
    TARN_LOG_AT(level, "Qt {}: {}", category, message.toStdString());
  else
    TARN_LOG_AT(level, "Qt: {}", message.toStdString());
}

}  // namespace

ToolkitLogging toolkit_logging_for(bool debug) {
  return ToolkitLogging{debug ? spdlog::level::debug : spdlog::level::warn};
}

void configure(const ToolkitLogging& settings) { qt_level.store(settings.level); }

void apply() {
  std::lock_guard lock(install_mutex);
  if (installed) return;
  previous = qInstallMessageHandler(forward);
  installed = true;
}

void restore() {
  std::lock_guard lock(install_mutex);
  if (!installed) return;
  qInstallMessageHandler(previous);
  installed = false;
}

}  // namespace kv_bootstrap
