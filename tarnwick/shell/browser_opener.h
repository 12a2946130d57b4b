// Opens a web address in the system's browser: through the platform on Android and iOS, with
// "xdg-open" and a cleaned environment on Linux, else (and when that fails) the default opener.
// Only http and https addresses are opened.
#pragma once

#include <platform/device/device_bridge.h>

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <string>

namespace tarnwick::shell {

// A copy of `env` without the loader and desktop-module variables that would break another
// program, with PATH and HOME defaults where they are missing.
QProcessEnvironment clean_env_for_external_gui(
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

struct BrowserDeps {
  std::string platform_name;
  std::string language;  // "CHN" or another
  // Writes the table's status line; empty while no table screen is set. Called on the caller's
  // thread: a caller off the GUI thread hands in a function that posts to it.
  std::function<void(const std::string&)> show_status;
  platform::DeviceBridge* device = nullptr;
  QProcessEnvironment process_env = QProcessEnvironment::systemEnvironment();
  // The path of a program on the search path; empty when not found.
  std::function<std::string(const std::string&)> find_executable;
  // Starts a program without a shell and without waiting; false when it could not start.
  std::function<bool(const std::string&, const QStringList&, const QProcessEnvironment&)>
      start_detached;
  // The platform's default-browser opener; false when it could not open the page.
  std::function<bool(const std::string&)> open_default;
};

// The real finders and starters (QStandardPaths, QProcess, QDesktopServices).
BrowserDeps system_browser_deps(const std::string& platform_name, const std::string& language);

// True when the address is an absolute http or https address with a host.
bool is_web_address(const std::string& url);

void open_urls(const std::string& web_url, const BrowserDeps& deps);

}  // namespace tarnwick::shell
