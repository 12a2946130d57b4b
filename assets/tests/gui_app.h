// Drawing text needs a QGuiApplication; the tests share one, made on first use, with the
// generator's fonts loaded.
#pragma once

#include <assets/generator/fonts.h>

#include <QGuiApplication>

namespace assettest {

inline void ensure_gui_app() {
  static int argc = 1;
  static char name[] = "assetgen_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* created = new QGuiApplication(argc, argv);  // lives for the whole test program
    assetgen::load_fonts(QStringLiteral(TARNWICK_NOTO_FONT_DIR));
    return created;
  }();
  (void)app;
}

}  // namespace assettest
