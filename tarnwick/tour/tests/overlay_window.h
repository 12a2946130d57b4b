// The fixture of the overlay and controller tests: a white 800 x 600 window with the tour
// overlay over all of it, the table's font size at 20 and the virtual clock.
#pragma once

#include <tarnwick/table/game_screen.h>
#include <tarnwick/tour/tour_overlay.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>

#include <QTest>

namespace tarnwick::tour::testing {

class OverlayWindowTest : public testsupport::GuiTest {
 protected:
  OverlayWindowTest() {
    table::table_sizes().font_size = 20;
    host.resize(800, 600);
    host.setAutoFillBackground(true);
    QPalette p = host.palette();
    p.setColor(QPalette::Window, Qt::white);
    host.setPalette(p);
    overlay = new TourOverlay("ENG", &host);
    overlay->setGeometry(host.rect());
    host.show();
    QCoreApplication::processEvents();
  }
  ~OverlayWindowTest() override { table::table_sizes() = {}; }

  // Places `w` in the window by window coordinates, y upwards; the overlay stays on top.
  void place(QWidget* w, widgetry::BoxF box) {
    w->setGeometry(static_cast<int>(box.x), static_cast<int>(host.height() - box.y - box.h),
                   static_cast<int>(box.w), static_cast<int>(box.h));
    w->show();
    overlay->raise();
  }
  void resize_window(int w, int h) {
    host.resize(w, h);
    overlay->setGeometry(host.rect());
  }
  // Through the window, as a real press arrives: the widget on top at that point gets it.
  void click(QPoint at) {
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  }
  static QPoint centre_in_window(const QWidget* w) {
    return w->mapTo(w->window(), widgetry::box_geometry_of(w).translated(-w->pos()).center());
  }

  testsupport::VirtualClock clock;
  QWidget host;
  TourOverlay* overlay = nullptr;
};

}  // namespace tarnwick::tour::testing
