// The one Qt application object of a test program, of the kind its tests need: QCoreApplication
// for the event loops of the network layers, QGuiApplication for fonts and pictures, QApplication
// for widgets. It is made before the first test (or at its first use) and destroyed after the last
// one, inside the test run: destroyed later, at exit, it would outlive statics Qt still needs.
// GUI kinds run offscreen unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QCoreApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace testsupport {

namespace detail {

template <class App>
std::unique_ptr<App>& app_slot() {
  static std::unique_ptr<App> app;
  return app;
}

template <class App>
App& make_app() {
  static int argc = 1;
  static char name[] = "tarnwick-tests";
  static char* argv[] = {name, nullptr};
  auto& app = app_slot<App>();
  if (!app) {
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
      if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    app = std::make_unique<App>(argc, argv);
  }
  return *app;
}

template <class App>
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { make_app<App>(); }
  void TearDown() override { app_slot<App>().reset(); }
};

// Registered before main runs by every program that names it; gtest owns the environment.
template <class App>
inline ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment<App>);

}  // namespace detail

template <class App>
App& qt_app() {
  (void)detail::app_environment<App>;
  return detail::make_app<App>();
}

}  // namespace testsupport
