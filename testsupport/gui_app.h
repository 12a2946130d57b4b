// The QApplication of a widget test program (see qt_app.h), a fixture for tests whose members are
// widgets, and the helpers that read what a widget drew.
#pragma once

#include <testsupport/qt_app.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

inline QApplication& gui_app() { return qt_app<QApplication>(); }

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

}  // namespace testsupport
