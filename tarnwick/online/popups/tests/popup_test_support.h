// What the popups' tests share: a window standing in for the table, a look in either language,
// clicks past the buttons' debounce, and the virtual clock.
#pragma once

#include <tarnwick/settings/popup_look.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>

#include <widgetry/popup.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace tarnwick::online::testing {

// Whether the popup still exists and is open.
inline bool is_open(const QPointer<widgetry::Popup>& popup) {
  const widgetry::Popup* p = popup.data();
  return p != nullptr && p->is_open();
}

inline settings::PopupLook test_look(bool chinese) {
  settings::PopupLook look;
  look.chinese = chinese;
  look.font_size = 16;
  look.spacing = 8;
  look.background_color = {0.2, 0.2, 0.25, 1};
  look.window_text_color = {1, 1, 1, 1};
  look.button_color = {0.3, 0.5, 0.8, 1};
  look.bn_text_color = {1, 1, 1, 1};
  return look;
}

class PopupTest : public testsupport::GuiTest {
 protected:
  PopupTest() {
    window.resize(1280, 720);
    window.show();
  }
  void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
  }
  template <class T = QWidget>
  T* child(widgetry::Popup* popup, const char* name) {
    return popup->findChild<T*>(QString::fromUtf8(name));
  }
  testsupport::VirtualClock clock;
  QWidget window;
};

}  // namespace tarnwick::online::testing
