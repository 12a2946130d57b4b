/*
 * Runs the single-player tour over the real application window, from the table of steps to the
 * overlay that outlines a widget and takes the presses. The fixture starts the application with
 * the tour's hooks and brings it to its table; from there a first run starts the tour by itself,
 * and other tests start it by a direct call. Time is virtual, so a test moves the clock by the
 * delay it wants to see. Expected rectangles are read from the live widgets, after the layout has
 * settled.
 */
#include <tarnwick/app/tests/app_start_fixture.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <tarnwick/tour/single_player_tour.h>
#include <tarnwick/tour/tour_controller.h>
#include <tarnwick/tour/tour_overlay.h>
#include <tarnwick/tour/window_rect.h>
#include <widgetry/metrics.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using tarnwick::app::AppHooks;
using tarnwick::table::GameScreen;
using tarnwick::table::testing::widgets_of;
using tarnwick::tour::PanelLocation;
using tarnwick::tour::single_player_tour_table;
using tarnwick::tour::TourController;
using tarnwick::tour::TourOverlay;
using tarnwick::tour::window_box_of;
using widgetry::BoxF;

// The index counts from 0 and the printed step from 1: steps 1 to 9 have their panel at the
// bottom, steps 10 to 14 at the top. Step 10, index 9, names no single widget, because it outlines
// a whole row.
TEST(SinglePlayerTourTable, FourteenStepsBelowTheTopBarThenAboveTheTable) {
  const auto& table = single_player_tour_table();
  ASSERT_EQ(table.size(), 14u);
  for (std::size_t n = 0; n < table.size(); ++n) {
    EXPECT_EQ(table[n].location, n < 9 ? PanelLocation::bottom : PanelLocation::top) << n + 1;
    EXPECT_EQ(table[n].widget == nullptr, n == 9) << "only the calling row is a rectangle";
  }
  EXPECT_STREQ(table[0].target, "language_button");
  EXPECT_STREQ(table[9].target, "calling_buttons");
  EXPECT_STREQ(table[13].english, "Let the bot automatically select and play cards for you.");
  EXPECT_STREQ(table[13].chinese, "交给系统帮你自动选牌和打牌。");
}

// The application with the tour's two hooks, started under the virtual clock with the server
// unreachable, up to its single-player table.
class TourAppTest : public tarnwick::app::testing::AppStartTest {
 protected:
  // The hooks must be in place before make_app(), which takes them over. With first_run false the
  // same hooks are given, so a missing tour is the application's decision and not a missing hook.
  void start_app(bool first_run) {
    load(Server::unreachable, first_run);
    AppHooks hooks;
    hooks.create_tour_overlay = tarnwick::tour::create_tour_overlay;
    hooks.start_single_player_tour = tarnwick::tour::start_tour_on;
    make_app(std::move(hooks));
    start();
    // The table is in its place the moment it shows.
    app->sm->set_transition_duration(0);
    run_worker_to_table(first_run ? 1.5 : 1.0);
    ASSERT_EQ(app->sm->current(), QStringLiteral("single_player"));
    // Delivers the posted Qt events, so that geometry read afterwards is that of the laid-out
    // table.
    QCoreApplication::processEvents();
  }

  // Gives null when the hook's widget is missing or of another type.
  TourOverlay* overlay() const { return qobject_cast<TourOverlay*>(app->tour_overlay); }
  GameScreen& root() const {
    GameScreen* table = table_root();
    // Throwing makes the test fail with a reason, where returning a reference through null would
    // crash the whole run.
    if (table == nullptr) throw std::logic_error("no table");
    return *table;
  }
  // The controller is a child of the overlay, so null here means that no tour has been set up on
  // it.
  TourController* controller() const { return overlay()->findChild<TourController*>(); }
  // Empty when the overlay is hidden, so a text left over from an ended tour cannot pass for a
  // current one.
  std::string text() const { return overlay()->showing() ? overlay()->text().toStdString() : ""; }
  // Runs what is due at the present moment without moving time on, so a start still waiting for
  // its delay is not set off.
  void next_step() {
    controller()->next();
    clock.run_due();
  }
  void resize_window(int w, int h) {
    app->window()->resize(w, h);
    QCoreApplication::processEvents();
  }
  // The press goes to the window at the widget's place, not to the widget itself, so whatever lies
  // on top there receives it. That is what lets a test see whether the overlay covers the table.
  // The box is shifted by the widget's own position first, since mapTo() expects coordinates
  // inside the widget.
  void click(QWidget* w) {
    const QPoint at =
        w->mapTo(w->window(), widgetry::box_geometry_of(w).translated(-w->pos()).center());
    QTest::mouseClick(app->window()->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  }
};

TEST_F(TourAppTest, AFirstRunShowsTheTourASecondAfterTheTable) {
  start_app(/*first_run=*/true);
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(app->root_layout->managed_children().back(), overlay()) << "above the screens";
  EXPECT_FALSE(overlay()->isVisible());
  // Half a second until the application asks for the tour, half a second until it starts.
  clock.advance(0.999);
  EXPECT_FALSE(overlay()->showing());
  clock.advance(0.001);
  ASSERT_TRUE(overlay()->showing());
  EXPECT_EQ(text(), "点击切换语言。") << "in the language the first run detected";
  EXPECT_EQ(overlay()->btn_skip->text(), QStringLiteral("跳过"));
  EXPECT_EQ(overlay()->btn_next->text(), QStringLiteral("下一步"));
  EXPECT_EQ(overlay()->target_rect(), window_box_of(widgets_of(root()).language_button));
}

TEST_F(TourAppTest, ALaterStartShowsNoTour) {
  start_app(/*first_run=*/false);
  // Well past the one second after which a first run would show the tour.
  clock.advance(5);
  EXPECT_FALSE(overlay()->showing());
  EXPECT_EQ(controller(), nullptr);
  QSignalSpy released(widgets_of(root()).new_button, &widgetry::RoundedButton::released);
  click(widgets_of(root()).new_button);
  EXPECT_EQ(released.count(), 1);
}

TEST_F(TourAppTest, TheFourteenStepsOutlineTheirWidgetsInChinese) {
  start_app(true);
  clock.advance(1);
  const auto& table = single_player_tour_table();
  for (std::size_t n = 0; n < table.size(); ++n) {
    const std::string step = std::to_string(n + 1);
    ASSERT_TRUE(overlay()->showing()) << step;
    EXPECT_EQ(text(), table[n].chinese) << step;
    EXPECT_EQ(overlay()->panel_location(), table[n].location) << step;
    EXPECT_EQ(overlay()->btn_next->text(),
              n == 13 ? QStringLiteral("完成") : QStringLiteral("下一步"))
        << step;
    // This step has no widget to compare with, so its rectangle is checked against the buttons it
    // must enclose.
    if (n == 9) {
      // The whole row of calling buttons and six dp more on every side.
      for (QWidget* b : widgets_of(root()).calling_buttons) {
        const BoxF in = window_box_of(b);
        const BoxF& r = overlay()->target_rect();
        // Every button is held against the same rectangle, so the outermost ones set its limits.
        // The checks allow a larger rectangle but not a tighter one.
        EXPECT_LE(r.x, in.x - widgetry::dp(6));
        EXPECT_LE(r.y, in.y - widgetry::dp(6));
        EXPECT_GE(r.x + r.w, in.x + in.w + widgetry::dp(6));
        EXPECT_GE(r.y + r.h, in.y + in.h + widgetry::dp(6));
      }
    } else {
      // The target names in the table are Qt object names. A renamed widget shows up here as null.
      QWidget* target = root().findChild<QWidget*>(QString::fromLatin1(table[n].target));
      ASSERT_NE(target, nullptr) << table[n].target;
      EXPECT_EQ(overlay()->target_rect(), window_box_of(target)) << table[n].target;
    }
    // On the last step this is the press on the finishing button, which has to end the tour.
    next_step();
  }
  EXPECT_FALSE(overlay()->showing());
}

TEST_F(TourAppTest, AnyLanguageButChineseGivesTheEnglishTour) {
  // Not a first run, so the application starts no tour of its own that could mix with these.
  start_app(false);
  for (const std::string language : {"ENG", "FRA"}) {
    // The second pass begins while the first tour is still at its second step, so it must also
    // bring the text back to step one.
    tarnwick::tour::start_single_player_tour(overlay(), app->single_player_screen, language);
    clock.advance(0.5);
    EXPECT_EQ(text(), "Tap to change language.") << language;
    EXPECT_EQ(overlay()->btn_skip->text(), QStringLiteral("Skip")) << language;
    next_step();
    EXPECT_EQ(text(), "Tap to start a new game.") << language;
  }
}

TEST_F(TourAppTest, AResizeMovesTheStepToItsWidgetsNewPlaceUntilTheTourEnds) {
  start_app(true);
  clock.advance(1);
  // Four steps on from the first is the fifth, the history button.
  for (int n = 0; n < 4; ++n) next_step();
  ASSERT_EQ(text(), "查看当前这一局的出牌历史记录。");
  const BoxF before = window_box_of(widgets_of(root()).history_button);
  resize_window(1024, 600);
  // The step is placed anew only after the resize has settled, so the clock has to pass that delay
  // before the rectangle is compared.
  clock.advance(TourController::RESIZE_SETTLE);
  const BoxF after = window_box_of(widgets_of(root()).history_button);
  // If the resize left the button where it was, the next check would pass even with a rectangle
  // that never moved.
  ASSERT_NE(after, before);
  EXPECT_EQ(overlay()->target_rect(), after);
  EXPECT_EQ(text(), "查看当前这一局的出牌历史记录。");

  controller()->skip();
  // After the skip a resize must not bring the overlay back, not even once the settling delay has
  // passed.
  resize_window(1280, 720);
  clock.advance(1);
  EXPECT_FALSE(overlay()->showing());
}

TEST_F(TourAppTest, NothingCoversTheTableAfterSkip) {
  start_app(true);
  clock.advance(1);
  // The spy counts over the whole test, so the final 1 can only be the press made after the skip.
  QSignalSpy released(widgets_of(root()).new_button, &widgetry::RoundedButton::released);
  click(widgets_of(root()).new_button);
  EXPECT_EQ(released.count(), 0) << "the tour takes the press";
  click(overlay()->btn_skip);
  EXPECT_FALSE(overlay()->showing());
  // Gives a delayed restart the time to show itself before the table is pressed.
  clock.advance(1);
  click(widgets_of(root()).new_button);
  EXPECT_EQ(released.count(), 1);
}

TEST_F(TourAppTest, AStartDuringATourTakesItOverWithoutStacking) {
  start_app(true);
  clock.advance(1);
  next_step();
  ASSERT_EQ(text(), "点击开始新一局游戏。");
  // Counting from this call, the second one comes at 0.25 s. The first call's tour starts at 0.5 s
  // and is moved to its second step; at 0.75 s the second call's tour takes over and goes back to
  // the first step.
  tarnwick::tour::start_single_player_tour(overlay(), app->single_player_screen, "ENG");
  clock.advance(0.25);
  tarnwick::tour::start_single_player_tour(overlay(), app->single_player_screen, "ENG");
  clock.advance(0.25);
  EXPECT_EQ(text(), "Tap to change language.") << "the first call's tour, half a second on";
  next_step();
  clock.advance(0.25);
  EXPECT_EQ(text(), "Tap to change language.") << "the second call's tour starts over";
  // However many starts there were, one controller may remain. With two, a resize or a step could
  // be handled twice.
  EXPECT_EQ(overlay()->findChildren<TourController*>().size(), 1u);
  EXPECT_EQ(app->window()->findChildren<TourOverlay*>().size(), 1u);
  next_step();
  EXPECT_EQ(text(), "Tap to start a new game.");
  resize_window(1024, 600);
  clock.advance(TourController::RESIZE_SETTLE);
  EXPECT_EQ(overlay()->target_rect(), window_box_of(widgets_of(root()).new_button));
}

}  // namespace
