/*
 * Opens warning notices over an 800 by 600 window and closes them by the OK button, a click
 * outside, a direct dismiss or the timer. After a close the tests look at two effects: the current
 * OK button is enabled, and the shown table's message line gets the closing text. Time comes from
 * a virtual clock, so twenty seconds pass at once. A closed popup is deleted later, so tests that
 * expect warning_popup_OK() to be null first deliver the deferred deletions.
 */
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_screen.h>
#include <tarnwick/table/table_widgets.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <widgetry/float_layout.h>
#include <widgetry/popup.h>
#include <widgetry/rounded_label.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using tarnwick::settings::open_warning_popup;
using tarnwick::settings::warning_popup_OK;
using tarnwick::table::GameScreen;

class WarningPopupTest : public testsupport::GuiTest {
 protected:
  WarningPopupTest() {
    window.resize(800, 600);
    window.show();
    widgetry::Popup::set_default_window(&window);
    set_language("ENG");
    tarnwick::table::table_sizes().font_size = 20;
    tarnwick::table::table_sizes().scale = 1.0;
  }
  // This body runs before the members are destroyed, so the default window is cleared while
  // `window` still exists.
  ~WarningPopupTest() override { widgetry::Popup::set_default_window(nullptr); }

  static void set_language(const std::string& language) {
    tarnwick::shell::app_state().settings.with(
        [&](tarnwick::shell::Settings& s) { s.language = language; });
  }

  // A table screen with its message line, shown as the current one.
  widgetry::Label* show_table() {
    // Each object is the child of the one before, from the window down to the label, so Qt frees
    // them with the window and the returned pointer stays valid during the test.
    auto* screen = new tarnwick::table::TableScreen(QStringLiteral("single_player"), &window);
    screen->root = new GameScreen(tarnwick::shell::app_state(), screen);
    tarnwick::table::TableWidgets made;
    made.message_label = new widgetry::Label(screen->root);
    screen->root->bind(made);
    shown_table.show(screen);
    return made.message_label;
  }

  // A closed popup stays a child of the window until its deferred deletion runs, so being found is
  // not enough to count as open.
  std::vector<widgetry::Popup*> open_popups() const {
    std::vector<widgetry::Popup*> out;
    for (auto* p : window.findChildren<widgetry::Popup*>())
      if (p->is_open()) out.push_back(p);
    return out;
  }

  // Subtracting the widget's position turns the box from the parent's coordinates into the
  // widget's own, which mouseClick expects: a box at 110, 50 in a widget at 100, 40 becomes 10,
  // 10.
  static void tap(QWidget* w) {
    const QRect box = widgetry::box_geometry_of(w).translated(-w->pos());
    QTest::mouseClick(w, Qt::LeftButton, {}, box.center());
  }

  // Declared before the window, so it is constructed first and destroyed after the window and its
  // popups.
  testsupport::VirtualClock clock;
  widgetry::FloatLayout window;
  tarnwick::table::ShownTable shown_table;
};

// The expected panel follows from the window size: 800 * 0.5 = 400 wide and 600 * 0.4 = 240 high.
// Its centre is 360 above the bottom, or 240 from the top, which puts the top edge at 240 - 120 =
// 120.
TEST_F(WarningPopupTest, WithNoArgumentsItShowsAnEmptyNoticeAndClosesAfterTwentySeconds) {
  open_warning_popup(tarnwick::shell::app_state(), &shown_table);
  ASSERT_EQ(open_popups().size(), 1u);
  widgetry::Popup* popup = open_popups().front();
  EXPECT_TRUE(popup->title().isEmpty());
  auto* label = popup->findChild<widgetry::RoundedLabel*>(QStringLiteral("warning_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().isEmpty());
  ASSERT_NE(warning_popup_OK(), nullptr);
  EXPECT_TRUE(warning_popup_OK()->isEnabled());
  EXPECT_EQ(warning_popup_OK()->text(), QStringLiteral("OK"));
  // Half the window wide, 40 % high, its centre at 60 % of the height.
  EXPECT_EQ(popup->panel_rect(), QRect(200, 120, 400, 240));
  clock.advance(19.9);
  EXPECT_EQ(open_popups().size(), 1u);
  clock.advance(0.1);
  EXPECT_TRUE(open_popups().empty());
}

TEST_F(WarningPopupTest, ClosingTellsTheTableTheUserMayGoOnInTheLanguage) {
  const struct {
    const char* language;
    const char* ok;
    const char* closing;
  } cases[] = {{"ENG", "OK", "Now you can continue."},
               {"CHN", "确定", "您现在可以继续了。"},
               {"FRA", "OK", "Now you can continue."}};
  // The language is set before the notice opens, since the button text is already checked before
  // the tap. FRA has no texts of its own here and gets the English ones.
  for (const auto& c : cases) {
    set_language(c.language);
    widgetry::Label* line = show_table();
    open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("Sound Device"),
                       QStringLiteral("Two\nlines"));
    EXPECT_EQ(warning_popup_OK()->text(), QString::fromUtf8(c.ok));
    tap(warning_popup_OK());
    EXPECT_TRUE(open_popups().empty()) << c.language;
    EXPECT_EQ(line->text(), QString::fromUtf8(c.closing)) << c.language;
  }
}

TEST_F(WarningPopupTest, OkClosesAtOnceAndTheLaterTimerChangesNothing) {
  widgetry::Label* line = show_table();
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("T"),
                     QStringLiteral("M"));
  clock.advance(3);
  tap(warning_popup_OK());
  EXPECT_EQ(line->text(), QStringLiteral("Now you can continue."));
  // The closing text is overwritten so that a second write by the timer would show.
  line->set_text(QStringLiteral("a later message"));
  // 3 + 17 = 20 seconds, the moment the notice would have closed by itself.
  clock.advance(17);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(line->text(), QStringLiteral("a later message"));
  EXPECT_EQ(warning_popup_OK(), nullptr) << "the closed notice is gone";
}

TEST_F(WarningPopupTest, ADisabledButtonIsEnabledAgainWhenTheNoticeClosesByItself) {
  widgetry::Label* line = show_table();
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("T"),
                     QStringLiteral("M"), true, 0);
  // The pointer is kept because the button is read again after the close, before any deferred
  // deletion is delivered.
  widgetry::RoundedButton* ok = warning_popup_OK();
  EXPECT_FALSE(ok->isEnabled());
  clock.run_due();
  EXPECT_TRUE(open_popups().empty()) << "a timer of 0 closes at the next turn";
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(line->text(), QStringLiteral("Now you can continue."));
}

TEST_F(WarningPopupTest, TwoNoticesBothShowAndClosingTheFirstFreesTheSecondsButton) {
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("first"),
                     QStringLiteral("1"));
  widgetry::Popup* first = open_popups().front();
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("second"),
                     QStringLiteral("2"), true);
  widgetry::RoundedButton* second_ok = warning_popup_OK();
  ASSERT_EQ(open_popups().size(), 2u);
  EXPECT_EQ(window.findChildren<widgetry::Popup*>().last()->title(), QStringLiteral("second"));
  // Closing enables the newest notice's button, even when an older notice is the one that closes.
  first->dismiss();
  EXPECT_TRUE(second_ok->isEnabled());
  EXPECT_EQ(open_popups().size(), 1u);
}

TEST_F(WarningPopupTest, AnOlderNoticeClosingAfterTheNewestStillTellsTheTable) {
  widgetry::Label* line = show_table();
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("older"),
                     QStringLiteral("1"));
  widgetry::Popup* older = open_popups().front();
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("newest"),
                     QStringLiteral("2"));
  tap(warning_popup_OK());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(warning_popup_OK(), nullptr);
  // The newest notice already wrote the same closing text, so without this change the last check
  // would pass even if the older one wrote nothing.
  line->set_text(QStringLiteral("a later message"));
  older->dismiss();
  EXPECT_TRUE(open_popups().empty());
  EXPECT_EQ(line->text(), QStringLiteral("Now you can continue."));
}

TEST_F(WarningPopupTest, WithoutATableClosingOnlyFreesTheButton) {
  open_warning_popup(tarnwick::shell::app_state(), &shown_table, QStringLiteral("T"),
                     QStringLiteral("M"), true);
  widgetry::RoundedButton* ok = warning_popup_OK();
  // The point lies left of and above the panel, and the OK button is still disabled, so the close
  // comes from the outside click.
  QTest::mouseClick(open_popups().front(), Qt::LeftButton, {}, QPoint(5, 5));  // outside
  EXPECT_TRUE(open_popups().empty());
  EXPECT_TRUE(ok->isEnabled());
}

}  // namespace
