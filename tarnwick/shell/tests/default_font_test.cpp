/*
 * Checks that the default font reaches both the application and the widgets, and that a missing
 * font file gives an empty family name and a log entry.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/shell/default_font.h>
#include <testsupport/log_capture.h>
#include <testsupport/qt_app.h>
#include <widgetry/font_family.h>

#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(ApplyDefaultFont, TheSimplifiedChineseFaceBecomesTheApplicationAndWidgetFont) {
  // Qt needs a GUI application object before fonts can be loaded.
  testsupport::qt_app<QGuiApplication>();

  tarnwick::shell::FontSetup missing;
  missing.regular = "/nonexistent/NotoSansSC-Regular.ttf";
  testsupport::LogCapture cap;
  EXPECT_EQ(tarnwick::shell::apply_default_font(missing), "");
  EXPECT_TRUE(cap.contains("Font could not be loaded"));

  const auto regular = asset_path::find("fonts/NotoSansSC-Regular.ttf");
  const auto bold = asset_path::find("fonts/NotoSansSC-Bold.ttf");
  // The missing-file checks above have already run, so a machine without the fonts still tests
  // that half.
  if (!regular || !bold) GTEST_SKIP() << "no Noto CJK fonts on this machine";
  // A different family is set first, so the last check can pass only if the call replaces it.
  widgetry::set_default_font_family(QStringLiteral("Placeholder"));
  tarnwick::shell::FontSetup font;
  font.regular = font.italic = regular->string();
  font.bold = font.bold_italic = bold->string();
  const auto family = tarnwick::shell::apply_default_font(font);
  EXPECT_EQ(family, "Noto Sans CJK SC");
  EXPECT_EQ(QGuiApplication::font().family().toStdString(), family);
  EXPECT_EQ(widgetry::default_font_family().toStdString(), family);
}

}  // namespace
