/*
 * Checks handlers bound to a widget's events by name, where the first event runs the handler and
 * later ones are dropped until the delay has passed since that run. The fixture pairs a small
 * signal emitter with a virtual clock. Time moves only through clock.advance, so the clock steps
 * between the emits decide which events count.
 */
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>
#include <uiclock/debounce.h>

#include <testsupport/gui_app.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A stand-in widget with the signal shapes the library's widgets use.
class Emitter : public QObject {
  Q_OBJECT

 signals:
  // The tests bind to these three under the event names on_release, on_ref_press and
  // on_tab_switch.
  void released();
  void ref_pressed(const QString& ref);
  void tab_switched(int index, const QString& name);
};

class DebounceTest : public testsupport::GuiTest {
 protected:
  testsupport::VirtualClock clock;
  Emitter w;
};

TEST_F(DebounceTest, BurstRunsOnceAndQuietTimeCountsFromTheAcceptedRun) {
  std::vector<double> runs;
  ASSERT_TRUE(uiclock::bind_debounced_once(
      &w, "on_release", [&] { runs.push_back(clock.now()); }, 0.15));
  // Events at 0, 0.1 (dropped), 0.15 (accepted: exactly the delay), 0.2 (dropped), 0.4.
  const std::vector<double> steps = {0, 0.1, 0.05, 0.05, 0.2};
  // A dropped event does not restart the wait: if it did, the event at 0.15 would come only 0.05
  // after the one at 0.1 and be dropped too.
  for (double s : steps) {
    clock.advance(s);
    emit w.released();
  }
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_DOUBLE_EQ(runs[0], 0.0);
  EXPECT_NEAR(runs[1], 0.15, 1e-9);
  EXPECT_NEAR(runs[2], 0.4, 1e-9);
}

TEST_F(DebounceTest, HandlersGetTheWidgetAndTheEventsArguments) {
  std::vector<std::string> seen;
  // A handler may take nothing, the widget alone, the widget and a string, or the widget and a
  // QVariantList that holds the signal's arguments in order.
  uiclock::bind_debounced_once(
      &w, "on_ref_press",
      [&](QObject* who, const QString& ref) {
        EXPECT_EQ(who, &w);
        seen.push_back(ref.toStdString());
      },
      0.15);
  uiclock::bind_debounced_once(
      &w, "on_tab_switch",
      [&](QObject*, const QVariantList& args) {
        seen.push_back(std::to_string(args.at(0).toInt()) + ":" +
                       args.at(1).toString().toStdString());
      },
      0.0);
  emit w.ref_pressed(QStringLiteral("https://a.example"));
  emit w.ref_pressed(QStringLiteral("https://b.example"));  // same binding, within the delay
  emit w.tab_switched(2, QStringLiteral("Stats"));
  EXPECT_EQ(seen, (std::vector<std::string>{"https://a.example", "2:Stats"}));
}

TEST_F(DebounceTest, BindingsAreIndependentAndUnknownEventsAreRefused) {
  Emitter other;
  int a = 0, b = 0;
  // Shared by both bindings and counted by sender. Each binding keeps its own delay, so the
  // release of other runs although w has just run at the same time.
  auto handler = [&](QObject* who) { ++(who == &w ? a : b); };
  uiclock::bind_debounced_once(&w, "on_release", handler, 1.0);
  uiclock::bind_debounced_once(&other, "on_release", handler, 1.0);
  emit w.released();
  emit other.released();
  emit w.released();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);

  testsupport::LogCapture cap;
  EXPECT_FALSE(uiclock::bind_debounced_once(
      &w, "on_nothing", [] {}, 0.1));
  EXPECT_TRUE(cap.contains("has no event on_nothing"));
}

// The handler runs inside the widget's signal: what it throws is logged and stays there, and the
// binding keeps working.
TEST_F(DebounceTest, AHandlerThatThrowsIsLoggedAndTheBindingLivesOn) {
  testsupport::LogCapture cap;
  int runs = 0;
  uiclock::bind_debounced_once(
      &w, "on_release",
      [&] {
        ++runs;
        throw std::runtime_error("no table");
      },
      0.5);
  EXPECT_NO_THROW(emit w.released());
  EXPECT_TRUE(cap.contains("The on_release handler of Emitter failed: no table"));
  // Without this step the second event would fall within the delay, and a run count of 1 would say
  // nothing about the binding having survived.
  clock.advance(0.5);
  EXPECT_NO_THROW(emit w.released());
  EXPECT_EQ(runs, 2);
}

}  // namespace

#include "debounce_test.moc"
