// The one QApplication of a widget test program. It is made before the first test and destroyed
// after the last one, inside the test run: destroyed later, at exit, it would outlive the
// statics Qt's input devices need.
#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace widgetry_test {

inline std::unique_ptr<QApplication>& app_slot() {
  static std::unique_ptr<QApplication> app;
  return app;
}

inline QApplication& gui_app() {
  static int argc = 1;
  static char name[] = "widgetry_tests";
  static char* argv[] = {name, nullptr};
  auto& app = app_slot();
  if (!app) app = std::make_unique<QApplication>(argc, argv);
  return *app;
}

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { gui_app(); }
  void TearDown() override { app_slot().reset(); }
};

// gtest owns registered environments.
inline ::testing::Environment* const APP_ENVIRONMENT =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// A fixture whose members may be widgets: the application exists before they are built.
class GuiTest : public ::testing::Test {
 protected:
  GuiTest() { gui_app(); }
};

// The widget as drawn, at one device pixel per pixel.
inline QImage grab_image(QWidget& w) {
  return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Colours equal to within 8-bit rounding.
inline bool near_color(const QColor& a, const QColor& b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

}  // namespace widgetry_test
