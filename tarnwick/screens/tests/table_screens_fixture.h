// The fixture of the table screens' tests: the screens built at a window size from a language file
// and shown, as the program shows them.
#pragma once

#include <packages/asset_path/asset_path.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/screens/tests/screen_test_context.h>
#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_scenes.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <testsupport/shots/layout_check.h>
#include <widgetry/button_base.h>
#include <widgetry/metrics.h>

#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>

namespace tarnwick::screens::table_screens_testing {

using tarnwick::screens::MultiPlayerScreen;
using tarnwick::screens::ScreenContext;
using tarnwick::screens::SinglePlayerScreen;
using tarnwick::screens::TableHandlers;
using tarnwick::table::GameScreen;
using tarnwick::table::testing::widgets_of;
using widgetry::PosHint;

// Puts one screen at a time into a bare layout that stands in for the window. id() and frac()
// search that layout, so they need host to be filled first, by show() or by the test itself.
class TableScreensTest : public testsupport::GuiTest {
 protected:
  ScreenContext context(QSize window, const std::string& file = "locales/language_eng.json") {
    return screens_test::screen_context_for(window, file);
  }
  static void size_table_for(QSize window) { screens_test::size_table_for(window); }

  template <class ScreenT>
  ScreenT* show(const ScreenContext& ctx, const TableHandlers& handlers = {}) {
    // Comes before the constructor, so that a screen which reads the table sizes while building
    // finds those of this window.
    size_table_for(ctx.window);
    // Replacing the host destroys the previous one with its widgets; pointers from an earlier
    // show() are then dangling.
    host = std::make_unique<widgetry::FloatLayout>();
    host->resize(ctx.window);
    auto* screen = new ScreenT(ctx, handlers);
    host->add_widget(screen);
    host->show();
    QCoreApplication::processEvents();
    return screen;
  }

  // A missing name fails the test but does not stop it: the caller still gets null.
  QWidget* id(const char* name) const {
    auto* w = host->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // The widget's box in the window, y upwards, as fractions of the window.
  struct Frac {
    double x, y, w, h;
  };
  // Qt counts y downwards, so the lower edge is turned round: in a 720 high window a box 108 high
  // at the top gives y = (720 - 0 - 108) / 720 = 0.85.
  Frac frac(const char* name) const {
    QWidget* w = id(name);
    const QRect g = widgetry::box_geometry_of(w);
    const QPoint tl = w->parentWidget()->mapTo(host.get(), g.topLeft());
    const double W = host->width(), H = host->height();
    return {tl.x() / W, (H - tl.y() - g.height()) / H, g.width() / W, g.height() / H};
  }

  // Declared before host, so it is destroyed after the widgets.
  testsupport::VirtualClock clock;
  std::unique_ptr<widgetry::FloatLayout> host;
};

}  // namespace tarnwick::screens::table_screens_testing
