// What lies over the table (the friends panel, the dashboard, the settings, the records) lies
// above every card of it and takes the presses: nothing of the table under it is drawn over it
// or touched through it.
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/dashboard/tests/dashboard_fixture.h>
#include <tarnwick/settings/settings_popup.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/cards/card_notation.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::dashboard::testing {
namespace {

using table::testing::card_layer_of;
using table::testing::hand_fan_of;
using table::testing::widgets_of;

// Whether `top` is painted over `under`: at their nearest common ancestor, the branch of `top`
// comes later among the children.
bool painted_over(const QWidget* top, const QWidget* under) {
  std::vector<const QWidget*> chain;
  for (const QWidget* w = top; w != nullptr; w = w->parentWidget()) chain.push_back(w);
  const QWidget* below = under;
  for (const QWidget* w = under->parentWidget(); w != nullptr; below = w, w = w->parentWidget()) {
    const auto at = std::find(chain.begin(), chain.end(), w);
    if (at == chain.end()) continue;
    if (at == chain.begin()) return false;  // `under` lies inside `top`
    const QObjectList& kids = w->children();
    return kids.indexOf(*(at - 1)) > kids.indexOf(below);
  }
  return false;
}

class OverTheTable : public DashboardTest {
 protected:
  OverTheTable() { sign_in(); }
  // Cards in every place of the card layer and the hand, drawn after the overlay came.
  void deal_cards() {
    table::GameScreen& t = root();
    t.update_bottom_display(2, testsupport::cards("3D 4D 5D 6D 8D 9D 10D JD"));
    for (int seat = 0; seat < 4; ++seat)
      t.update_trick_display({{seat, testsupport::cards("AS KS")}}, game::PlayerNo(seat));
    t.update_hand_display(testsupport::cards("3C 4C 5C 6C 8C 9C"), game::round_card_order());
    settle();
  }
  RecordsPopups records;
};

TEST_F(OverTheTable, WhatLiesOverTheTableIsAboveItsCardsAndTakesItsPresses) {
  struct Case {
    const char* name;
    std::function<QWidget*()> open;
  };
  const std::vector<Case> cases = {
      {"friends panel",
       [this]() -> QWidget* {
         initialize_friend_panel(app(), hooks);
         clock.advance(0.1);
         settle();
         return root().findChild<QWidget*>("friends_panel");
       }},
      {"dashboard",
       [this]() -> QWidget* {
         open_dashboard();
         return top_popup();
       }},
      {"settings",
       [this]() -> QWidget* {
         settings::open_settings_popup(app(), settings_hooks);
         settle();
         return top_popup();
       }},
      {"records", [this]() -> QWidget* { return records.open(app(), &root()); }},
  };
  for (const Case& c : cases) {
    // A click outside a popup's panel closes the popup, which then deletes itself.
    const QPointer<QWidget> over(c.open());
    ASSERT_NE(over.data(), nullptr) << c.name;
    deal_cards();
    EXPECT_TRUE(painted_over(over, card_layer_of(root()))) << c.name;
    EXPECT_TRUE(painted_over(over, hand_fan_of(root()))) << c.name;

    // Real clicks on the table's top buttons, where the overlay leaves them in view, while it is
    // shown (a click outside a popup's panel may close the popup, and goes no further).
    const table::TableWidgets& w = widgets_of(root());
    for (widgetry::RoundedButton* button : {w.history_button, w.new_button, w.load_button,
                                            w.save_button, w.settings_button, w.help_button}) {
      ASSERT_NE(button, nullptr);
      QSignalSpy presses(button, &widgetry::RoundedButton::pressed);
      const QRect r(button->mapTo(&window, QPoint(0, 0)), button->size());
      for (const QPoint p :
           {r.topLeft() + QPoint(2, 2), r.center(), r.bottomRight() - QPoint(2, 2)}) {
        if (over.isNull() || !over->isVisible()) break;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, p);
        settle();
      }
      EXPECT_EQ(presses.count(), 0) << c.name << " " << button->objectName().toStdString();
    }
    for (auto* popup : open_popups()) popup->dismiss();
    if (auto* panel = root().findChild<QWidget*>("friends_panel")) delete panel;
    settle();
  }
}

}  // namespace
}  // namespace tarnwick::dashboard::testing
