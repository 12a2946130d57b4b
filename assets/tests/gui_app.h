// Drawing text needs a QGuiApplication (testsupport/qt_app.h); the generator's tests load its
// fonts into it once.
#pragma once

#include <assets/generator/fonts.h>
#include <testsupport/qt_app.h>

#include <QGuiApplication>

namespace assettest {

inline void ensure_gui_app() {
  testsupport::qt_app<QGuiApplication>();
  static const bool fonts_loaded = [] {
    assetgen::load_fonts(QStringLiteral(TARNWICK_NOTO_FONT_DIR));
    return true;
  }();
  (void)fonts_loaded;
}

}  // namespace assettest
