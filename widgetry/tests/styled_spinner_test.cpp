/*
 * Clicks a StyledSpinner with simulated mouse events and checks the outcome: whether the list is
 * open, which options it holds, and the text and colours. The fixture gives each test a shown
 * window with a two-option spinner at a fixed place. Tests open the list with tap_spinner(), then
 * act on the option buttons or the dropdown. The debounce test moves time with the virtual clock
 * instead of waiting.
 */
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>
#include <widgetry/float_layout.h>
#include <widgetry/styled_spinner.h>

#include <testsupport/gui_app.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgetry::StyledSpinner;

class StyledSpinnerTest : public testsupport::GuiTest {
 protected:
  StyledSpinnerTest() {
    window.resize(300, 300);
    spinner = new StyledSpinner(QStringLiteral("Afternoon"),
                                {QStringLiteral("Afternoon"), QStringLiteral("Night")});
    widgetry::set_size_hint(spinner, std::nullopt, std::nullopt);
    window.add_widget(spinner);
    spinner->setGeometry(10, 10, 120, 40);
    window.show();
  }
  void tap_spinner() { QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(60, 20)); }
  // Declared before the window, so it exists before the spinner is created and outlives the
  // window.
  testsupport::VirtualClock clock;
  widgetry::FloatLayout window;
  StyledSpinner* spinner;
};

TEST_F(StyledSpinnerTest, TapsWithinTheIntervalOfTheLastAcceptedOneAreSwallowed) {
  testsupport::LogCapture cap;
  tap_spinner();  // 0 s: the first touch is always accepted
  EXPECT_TRUE(spinner->is_open());
  // Closed by hand, so that a closed list after the next tap proves that tap was swallowed.
  spinner->dropdown()->dismiss();
  clock.advance(0.1);
  tap_spinner();  // 0.1 s: swallowed
  EXPECT_FALSE(spinner->is_open());
  EXPECT_EQ(cap.lines(),
            std::vector<std::string>{"INFO StyledSpinner: debounced extra touch_down"});
  // Now 0.1 + 0.05 = 0.15 s after the accepted tap but only 0.05 s after the swallowed one, so a
  // swallowed tap must not restart the interval.
  clock.advance(0.05);
  tap_spinner();  // 0.15 s after the accepted one: accepted
  EXPECT_TRUE(spinner->is_open());
}

TEST_F(StyledSpinnerTest, ChoosingAnOptionSetsTheTextClosesTheListAndKeepsTheColours) {
  QSignalSpy text(spinner, &StyledSpinner::text_changed);
  tap_spinner();
  const auto options = spinner->option_buttons();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[1]->box().height(), 20);
  EXPECT_EQ(options[1]->background_color(), (widgetry::Rgba{0.2, 0.2, 0.2, 1}));
  // QRect::bottom() is top + height - 1, here 10 + 40 - 1 = 49, so the list may start at 49 or
  // lower.
  EXPECT_GE(spinner->dropdown()->list_geometry().top(), spinner->geometry().bottom());
  QTest::mouseClick(options[1], Qt::LeftButton, {}, options[1]->rect().center());
  EXPECT_EQ(spinner->text(), QStringLiteral("Night"));
  ASSERT_EQ(text.count(), 1);
  EXPECT_EQ(text.at(0).at(0).toString(), QStringLiteral("Night"));
  EXPECT_FALSE(spinner->is_open());
  EXPECT_EQ(spinner->background_color(), (widgetry::Rgba{0.3, 0.8, 0.3, 1}));
  EXPECT_EQ(spinner->color(), (widgetry::Rgba{1, 1, 1, 1}));
}

TEST_F(StyledSpinnerTest, NewValuesReplaceEveryOptionAndAnEmptyListOpensNothing) {
  spinner->set_values({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20")});
  EXPECT_EQ(spinner->option_buttons().size(), 3u);
  EXPECT_EQ(spinner->option_buttons()[2]->text(), QStringLiteral("20"));
  spinner->set_values({});
  EXPECT_TRUE(spinner->option_buttons().empty());
  // The first tap of this test, so the debounce cannot be what keeps the list closed.
  tap_spinner();
  EXPECT_FALSE(spinner->is_open());
}

TEST_F(StyledSpinnerTest, PressOutsideTheOpenListClosesIt) {
  tap_spinner();
  ASSERT_TRUE(spinner->is_open());
  // Far from the spinner, which ends at x 129 and y 49; the unchanged text below shows that no
  // option was hit.
  QTest::mouseClick(spinner->dropdown(), Qt::LeftButton, {}, QPoint(250, 250));
  EXPECT_FALSE(spinner->is_open());
  EXPECT_EQ(spinner->text(), QStringLiteral("Afternoon"));
}

}  // namespace
