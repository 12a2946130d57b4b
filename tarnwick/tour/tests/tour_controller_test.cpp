/*
 * Drives a TourController over a real overlay and checks what the overlay shows after each call
 * and each move of the virtual clock. Displays, retries and the answer to a resize are scheduled,
 * so a test has to run the clock before it can see them; run_due handles what is due now, and
 * advance moves time on. The tests go from a plain run to its edge cases: empty tours, targets
 * that are not ready, work left over from an earlier step, and a second controller on the same
 * overlay. The final test covers group_window_rect by itself.
 */
#include <tarnwick/tour/tests/overlay_window.h>
#include <tarnwick/tour/tour_controller.h>
#include <tarnwick/tour/window_rect.h>
#include <widgetry/rounded_button.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using tarnwick::tour::group_window_rect;
using tarnwick::tour::PanelLocation;
using tarnwick::tour::TourController;
using tarnwick::tour::TourOverlay;
using tarnwick::tour::TourStep;
using widgetry::BoxF;

// Three targets in the window and a controller for the overlay.
class TourControllerTest : public tarnwick::tour::testing::OverlayWindowTest {
 protected:
  TourControllerTest() {
    for (int n = 0; n < 3; ++n) {
      targets.push_back(new QWidget(&host));
      // Left edges at 100, 300 and 500, so each step's target rectangle tells which step is shown.
      place(targets.back(), {100.0 + 200 * n, 400, 120, 40});
    }
    controller = new TourController(overlay);
  }

  std::vector<TourStep> three_steps() {
    std::vector<TourStep> steps;
    for (int n = 0; n < 3; ++n) {
      TourStep s;
      // The pointer is copied into the step, so later changes to the targets vector do not affect
      // it.
      s.get_widget = [w = targets[static_cast<std::size_t>(n)]] { return w; };
      s.text = QStringLiteral("step %1").arg(n + 1);
      steps.push_back(s);
    }
    return steps;
  }
  // What the overlay shows: the step's text, with "last" when the right button reads Done.
  std::string shown() const {
    // The text alone would not do, since the checks must tell a hidden overlay from one showing a
    // step.
    if (!overlay->showing()) return "nothing";
    return overlay->text().toStdString() +
           (overlay->btn_next->text() == QStringLiteral("Done") ? " last" : "");
  }

  std::vector<QWidget*> targets;
  TourController* controller = nullptr;
};

TEST_F(TourControllerTest, NextStepsThroughToDoneAndTheEnd) {
  controller->start(three_steps());
  EXPECT_EQ(controller->i(), 0);
  EXPECT_EQ(shown(), "nothing") << "a step shows at the clock's next turn";
  // start() only schedules the first display; this turn of the clock carries it out.
  clock.run_due();
  EXPECT_EQ(shown(), "step 1");
  EXPECT_EQ(overlay->target_rect(), (BoxF{100, 400, 120, 40}));
  EXPECT_EQ(overlay->panel_location(), PanelLocation::bottom);
  controller->next();
  clock.run_due();
  EXPECT_EQ(shown(), "step 2");
  controller->next();
  clock.run_due();
  EXPECT_EQ(shown(), "step 3 last");
  controller->refresh();
  EXPECT_EQ(shown(), "step 3 last");
  controller->next();  // Done
  EXPECT_EQ(shown(), "nothing");
  // Finishing leaves the index one past the last step and keeps the steps, unlike skip, which
  // resets both.
  EXPECT_EQ(controller->i(), 3);
  EXPECT_EQ(controller->steps().size(), 3u);
  // Neither a refresh nor the passing of time brings a finished tour back.
  controller->refresh();
  clock.advance(1);
  EXPECT_EQ(shown(), "nothing");
}

TEST_F(TourControllerTest, TheOverlaysButtonsDriveTheTour) {
  controller->start(three_steps());
  clock.run_due();
  // Emits the button's signal directly, which tests the connection to the controller without
  // depending on where the button lies.
  overlay->btn_next->released();
  clock.run_due();
  EXPECT_EQ(shown(), "step 2");
  clock.advance(0.3);
  overlay->btn_skip->released();
  EXPECT_EQ(shown(), "nothing");
  // Skip goes back to the state before any start: index -1 and no steps.
  EXPECT_EQ(controller->i(), -1);
  EXPECT_TRUE(controller->steps().empty());
}

TEST_F(TourControllerTest, AnEmptyTourFinishesAtOnce) {
  controller->start({});
  // The index 0 already equals the number of steps, so the tour counts as finished and nothing is
  // shown.
  EXPECT_EQ(controller->i(), 0);
  controller->refresh();
  clock.advance(1);
  EXPECT_EQ(shown(), "nothing");
}

TEST_F(TourControllerTest, RefreshBeforeTheStartAndAfterSkipShowsNothing) {
  // No tour has been started yet, so the index points at no step.
  controller->refresh();
  EXPECT_EQ(shown(), "nothing");
  controller->start(three_steps());
  clock.run_due();
  controller->skip();
  controller->refresh();
  clock.advance(1);
  EXPECT_EQ(shown(), "nothing");
}

TEST_F(TourControllerTest, AStepWaitsForItsWidgetToBeLaidOut) {
  // Counts the calls to the finder, which makes each retry visible even while nothing is shown.
  int looks = 0;
  QWidget* flat = targets[0];
  place(flat, {100, 400, 100, 1});
  TourStep step;
  step.get_widget = [&] {
    ++looks;
    return flat;
  };
  controller->start({step});
  clock.run_due();
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(shown(), "nothing") << "one pixel high is not laid out yet";
  // Stops just short of the retry, then reaches it: a widget that is there but flat is looked at
  // again after 0.05 seconds.
  clock.advance(0.049);
  EXPECT_EQ(looks, 1);
  clock.advance(0.001);
  EXPECT_EQ(looks, 2);
  // A height of two pixels is enough to count as laid out.
  place(flat, {100, 400, 100, 2});
  clock.advance(0.05);
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(overlay->target_rect(), (BoxF{100, 400, 100, 2}));
}

TEST_F(TourControllerTest, AStepWaitsForItsWidgetToExist) {
  int looks = 0;
  // Captured by reference, so setting it later makes the widget appear to the next retry.
  QWidget* widget = nullptr;
  TourStep step;
  step.get_widget = [&] {
    ++looks;
    return widget;
  };
  controller->start({step});
  clock.run_due();
  // A missing widget is retried after 0.08 seconds, longer than the 0.05 for one that is there but
  // still flat.
  clock.advance(0.079);
  EXPECT_EQ(looks, 1);
  clock.advance(0.001);
  EXPECT_EQ(looks, 2);
  widget = targets[1];
  clock.advance(0.08);
  EXPECT_EQ(looks, 3);
  // The step has no text, and as the only step it is also the last, so just the suffix remains.
  EXPECT_EQ(shown(), " last");
}

TEST_F(TourControllerTest, ARectangleWinsOverAWidgetAndDefaultsFillTheRest) {
  TourStep step;
  step.get_widget = [this] { return targets[0]; };
  // Both finders are set; the expected rectangle matches this one and not the widget's.
  step.get_rect = [] { return std::optional<BoxF>(BoxF{10, 20, 30, 40}); };
  controller->start({step});
  clock.run_due();
  EXPECT_EQ(overlay->target_rect(), (BoxF{10, 20, 30, 40}));
  EXPECT_EQ(overlay->text(), QString());
  EXPECT_EQ(overlay->panel_location(), PanelLocation::bottom);
}

TEST_F(TourControllerTest, AStepWithoutATargetIsRefused) {
  TourStep step;
  step.text = QStringLiteral("where?");
  // The steps are checked when the tour starts, not when they are shown, and the refused tour
  // leaves the index at -1.
  EXPECT_THROW(controller->start({step}), std::invalid_argument);
  EXPECT_EQ(controller->i(), -1);
}

// The displays and retries a step leaves waiting belong to it.
TEST_F(TourControllerTest, SkipAndNextDropWhatTheOldStepHadWaiting) {
  controller->start(three_steps());
  controller->skip();  // before the first step's display came due
  clock.advance(1);
  EXPECT_EQ(shown(), "nothing");

  QWidget* missing = nullptr;
  std::vector<TourStep> steps = three_steps();
  // Returns null for now, so the first step keeps a retry waiting when next() is called.
  steps[0].get_widget = [&] { return missing; };
  controller->start(steps);
  clock.run_due();  // the first step waits for its widget
  controller->next();
  clock.run_due();
  EXPECT_EQ(shown(), "step 2");
  // From here on a surviving retry of step 1 would find its widget and replace step 2; the second
  // of waiting gives it ample time.
  missing = targets[0];
  clock.advance(1);
  EXPECT_EQ(shown(), "step 2") << "step 1's retry never shows it late";

  controller->next();
  // Step 3's display is still scheduled at this point and must be dropped with the end of the
  // tour.
  controller->next();  // Done before step 3 showed
  clock.advance(1);
  EXPECT_EQ(shown(), "nothing");
}

TEST_F(TourControllerTest, AResizeShowsTheStepAgainOnceTheLayoutHasSettled) {
  controller->start(three_steps());
  clock.run_due();
  controller->next();
  clock.run_due();
  place(targets[1], {500, 200, 150, 50});
  resize_window(1000, 700);
  resize_window(1100, 700);  // a burst of resizes: the last one counts
  place(targets[1], {550, 250, 150, 50});
  clock.advance(TourController::RESIZE_SETTLE - 0.01);
  // The overlay still has the rectangle from before the resize, although the widget has moved
  // twice since.
  EXPECT_EQ(overlay->target_rect(), (BoxF{300, 400, 120, 40}));
  clock.advance(0.01);
  // The widget is measured after the wait, so its final place counts and not the one it had at the
  // first resize.
  EXPECT_EQ(overlay->target_rect(), (BoxF{550, 250, 150, 50}));
  EXPECT_EQ(shown(), "step 2");

  controller->skip();
  // A resize after skip must not schedule a display that would bring the step back.
  resize_window(900, 600);
  clock.advance(1);
  EXPECT_EQ(shown(), "nothing");
}

TEST_F(TourControllerTest, AStartDuringATourBeginsAgainAtTheFirstStep) {
  controller->start(three_steps());
  clock.run_due();
  // Leaves a display of the old tour waiting, which the new start has to drop or it would cover
  // the first step.
  controller->next();  // the second step is due at the next turn
  std::vector<TourStep> again = three_steps();
  again[0].text = QStringLiteral("again");
  controller->start(again);
  clock.run_due();
  EXPECT_EQ(shown(), "again");
  EXPECT_EQ(controller->i(), 0);
  clock.advance(1);
  EXPECT_EQ(shown(), "again");
}

TEST_F(TourControllerTest, ASecondControllerTakesTheOverlayAndTheFirstDropsItsTour) {
  controller->start(three_steps());
  clock.run_due();
  controller->next();  // its step 2 is due
  // Constructing a controller is enough to take the overlay over; the first one loses its index at
  // once, before the second has started anything.
  auto* second = new TourController(overlay);
  EXPECT_FALSE(controller->drives_overlay());
  EXPECT_EQ(controller->i(), -1);
  clock.advance(1);
  // The step already on show stays, since the takeover does not hide it.
  EXPECT_EQ(shown(), "step 1") << "the first tour's step 2 is dropped";
  std::vector<TourStep> own = three_steps();
  own[0].text = QStringLiteral("second's");
  second->start(own);
  clock.run_due();
  // The button now drives the second controller alone, which moves to its own second step.
  overlay->btn_next->released();
  clock.run_due();
  EXPECT_EQ(second->i(), 1);
  EXPECT_EQ(shown(), "step 2");
  controller->skip();  // a controller that lost the overlay hides nothing
  EXPECT_EQ(shown(), "step 2");
}

TEST_F(TourControllerTest, AControllerDestroyedDuringItsTourTakesTheStepAway) {
  controller->start(three_steps());
  clock.run_due();
  delete controller;
  // Cleared so that the fixture keeps no pointer to a deleted object.
  controller = nullptr;
  EXPECT_EQ(shown(), "nothing");
  clock.advance(1);
  // The overlay and its buttons outlive the controller, so the signal is still sent.
  overlay->btn_next->released();  // no one listens: nothing happens
  EXPECT_EQ(shown(), "nothing");
}

TEST_F(TourControllerTest, TheGroupRectangleCoversItsWidgetsAndTheMargin) {
  // With no widget to cover there is no rectangle, whether the list is empty or holds only nulls.
  EXPECT_FALSE(group_window_rect({nullptr, nullptr}));
  EXPECT_FALSE(group_window_rect({}));
  place(targets[0], {100, 200, 40, 30});
  // The margin goes on every side: 100 - 6 and 200 - 6 for the corner, 40 + 12 and 30 + 12 for the
  // size.
  EXPECT_EQ(group_window_rect({targets[0]}, 6), (BoxF{94, 194, 52, 42}));
  EXPECT_EQ(group_window_rect({nullptr, targets[0]}), (BoxF{94, 194, 52, 42}))
      << "six dp by default";
  place(targets[0], {0, 0, 10, 10});
  place(targets[1], {50, 20, 10, 10});
  // The union runs from (0, 0) to the second widget's far corner at (60, 30), including the empty
  // space between the two.
  EXPECT_EQ(group_window_rect({targets[0], targets[1]}, 0), (BoxF{0, 0, 60, 30}));
}

}  // namespace
