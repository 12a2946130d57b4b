// Drives the real single-player table offscreen through a deal, a bottom taken and buried and ten
// tricks at the round's own timings, on a virtual clock moved one frame (1/60 s) at a time, and
// prints what each frame of an animation cost (the flights moved and the window repainted), the
// time from a tap on a card of a 33-card hand to its redraw, and the play check's time on the
// worst legal throw. Mid-round the window takes the other of the two sizes for two tricks, as a
// maximised window does, and the second after each resize is counted apart, its frames paced as
// a window draws them (one a tick).
// Wall-clock time is measured; the virtual clock only sets the pace.
// Each run is a fresh process (the program's own first frames at a size are what it measures),
// at 1280x720 and at 1920x1080; the figures of the runs are given as min / median / max.
//   bench_table [runs]              (default 5)
//   bench_table --one WIDTHxHEIGHT  one run, its figures on one line
// TARNWICK_BENCH_FRAMES=1 prints each counted frame of a run (its number, kind and time, and the
// page faults of the new memory it touched).
#include <bench/run_figures.h>
#include <packages/asset_path/asset_path.h>
#include <rulewright/rules/deck.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/screens/tests/screen_test_context.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/play_check.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/clock/virtual_clock.h>
#include <uiclock/schedule_once.h>
#include <widgetry/float_layout.h>
#include <widgetry/paint_threads.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using tarnwick::table::GameScreen;
using tarnwick::table::testing::card_layer_of;
using tarnwick::table::testing::hand_fan_of;
using Clock = std::chrono::steady_clock;

// The page faults of this process so far that read no file (a new page of memory).
long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The median, p99 and max of one run's samples.
struct Spread {
  double median = 0;
  double p99 = 0;
  double max = 0;
};

Spread spread_of(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const auto at = [&v](double q) {
    return v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(q * v.size())) - 1)];
  };
  return {at(0.5), at(0.99), v.back()};
}

void print_times(const char* what, std::vector<double> v, const char* unit) {
  if (v.empty()) {
    std::printf("%-34s no samples\n", what);
    return;
  }
  const Spread s = spread_of(v);
  std::printf("%-34s n=%-5zu median %8.3f %s   p99 %8.3f %s   max %8.3f %s\n", what, v.size(),
              s.median, unit, s.p99, unit, s.max, unit);
}

class TableRun {
 public:
  explicit TableRun(QSize window) : window_(window) {
    auto& app = tarnwick::shell::app_state();
    app.texts.with([](tarnwick::shell::LanguageTexts& t) {
      t.assign_from(
          tarnwick::shell::read_language_file(asset_path::must_find("locales/language_eng.json")),
          true);
    });
    app.round.set({});
    app.round.with([this](tarnwick::shell::RoundState& r) {
      r.human_player = human_;
      r.trump_suit = "♥";
    });
    screens_test::size_table_for(window);
    host_ = std::make_unique<widgetry::FloatLayout>();
    host_->resize(window);
    tarnwick::screens::ScreenContext ctx = screens_test::screen_context_for(window);
    ctx.card_pictures = &pictures_;
    screen_ = new tarnwick::screens::SinglePlayerScreen(ctx);
    host_->add_widget(screen_);
    host_->show();
    root_ = screen_->root;
    root_->set_user_seat(human_);
    settle();
    // The program lays the table out as it slides in, 0.4 s before the table takes input: that
    // long the deal waits here too, its clock running (TARNWICK_BENCH_LEAD_MS sets another lead,
    // 0 none).
    const QByteArray lead = qgetenv("TARNWICK_BENCH_LEAD_MS");
    const double lead_ms = lead.isEmpty() ? 400 : lead.toDouble();
    const auto t0 = Clock::now();
    double clock_ms = 0;
    while (ms_since(t0) < lead_ms) {
      const double now_ms = ms_since(t0);
      clock_.advance((now_ms - clock_ms) / 1000);
      clock_ms = now_ms;
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
  }
  ~TableRun() { tarnwick::shell::app_state().round.set({}); }

  void run() {
    std::mt19937 random(13);
    rulewright::Cards deck = rulewright::create_deck(2);
    std::shuffle(deck.begin(), deck.end(), random);
    deal(deck);
    take_bottom(deck);
    taps();
    bury();
    tricks();
  }

  std::vector<double> frame_ms;   // animation frames
  std::vector<double> flight_ms;  // frames that only move card backs
  std::vector<double> redraw_ms;  // frames that redraw the hand or a trick box
  std::vector<double> resize_ms;  // the second after a resize
  std::vector<double> tap_ms;

 private:
  void settle() {
    QCoreApplication::processEvents();
    clock_.run_due();
    QCoreApplication::processEvents();
  }
  // `seconds` of frames; a frame that moves a card or redraws the hand or a trick is counted.
  void frames(double seconds, bool redrawn_first = false) {
    const int count = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < count; ++i) {
      const bool redraw = redrawn_first;
      const bool flying = card_layer_of(root_)->flights_in_air() > 0;
      redrawn_first = false;
      const long faults = minor_faults();
      const auto t0 = Clock::now();
      clock_.advance(tarnwick::table::CardLayer::FRAME_SECONDS);
      QCoreApplication::processEvents();
      const double ms = ms_since(t0);
      if (redraw || flying) count_frame(ms, redraw ? "redraw" : "flight", minor_faults() - faults);
      if (redraw) redraw_ms.push_back(ms);
      if (flying && !redraw) flight_ms.push_back(ms);
    }
  }
  void count_frame(double ms, const char* kind, long faults) {
    frame_ms.push_back(ms);
    print_frame(ms, kind, faults);
  }
  // A frame's time and the new pages of memory it touched (each a page fault).
  void print_frame(double ms, const char* kind, long faults) {
    if (print_frames_)
      std::printf("frame %zu %s %.3f ms %ld faults\n", ++printed_, kind, ms, faults);
  }
  // The window takes `size` as the program resizes it: the table's sizes at once, the window,
  // and 0.1 s later the table's fonts and pictures. The second after it, the resize's own frame
  // first, is counted apart: most of its frames draw nothing.
  void resize_to(QSize size) {
    // A window draws a frame a tick and waits between: the second after a resize is paced so,
    // and what the program does between its frames (the pictures' worker) is done between them.
    const auto start = Clock::now();
    const auto tick = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(tarnwick::table::CardLayer::FRAME_SECONDS));
    for (int i = 0; i < 60; ++i) {
      std::this_thread::sleep_until(start + i * tick);
      const long faults = minor_faults();
      const auto t0 = Clock::now();
      if (i == 0) {
        screens_test::size_table_for(size);
        host_->resize(size);
        uiclock::schedule_once([root = root_] { root->update_ui(false); }, 0.1);
      }
      clock_.advance(tarnwick::table::CardLayer::FRAME_SECONDS);
      QCoreApplication::processEvents();
      const double ms = ms_since(t0);
      print_frame(ms, "resize", minor_faults() - faults);
      resize_ms.push_back(ms);
    }
  }
  void deal(const rulewright::Cards& deck) {
    const double wait = tarnwick::shell::DEAL_WAIT_TIME;
    for (int r = 0; r < tarnwick::shell::NUM_DEAL_ROUNDS; ++r) {
      for (int seat = 0; seat < 4; ++seat) {
        root_->animate_pickup_bottom(tarnwick::game::PlayerNo(seat), wait * 0.5,
                                     tarnwick::game::Transition::linear);
        frames(wait * 0.5);
        if (seat == 0) {
          human_->hand.push_back(deck[static_cast<std::size_t>(r * 4)]);
          root_->update_hand_display(human_->hand, tarnwick::game::round_card_order());
        }
        frames(wait, seat == 0);
      }
    }
  }
  void take_bottom(const rulewright::Cards& deck) {
    root_->animate_pickup_bottom(tarnwick::game::PlayerNo(0), tarnwick::shell::DEAL_WAIT_TIME * 2,
                                 tarnwick::game::Transition::in_back);
    frames(1);
    human_->hand.insert(human_->hand.end(), deck.end() - 8, deck.end());
    root_->update_hand_display(human_->hand, tarnwick::game::round_card_order());
    frames(0.5, true);
  }
  QPoint card_point(int position) const {
    const auto& g = hand_fan_of(root_)->geometry_now();
    const auto i = static_cast<std::size_t>(position);
    const bool up = i < hand_fan_of(root_)->raised().size() && hand_fan_of(root_)->raised()[i];
    const QRectF r = g.card_rect(position, up);
    return hand_fan_of(root_)->mapFrom(
        root_, QPoint(static_cast<int>(r.x() + 5),
                      static_cast<int>(root_->height() - r.y() - r.height() + 10)));
  }
  // Taps over the full hand, each raising or lowering one card; the hand ends as it began.
  void taps() {
    const int count = static_cast<int>(hand_fan_of(root_)->hand().size());
    for (int round = 0; round < 8; ++round) {
      for (int position = 0; position < count; ++position) {
        clock_.advance(0.2);  // past the taps' debounce
        QCoreApplication::processEvents();
        const QPoint at = card_point(position);
        const auto t0 = Clock::now();
        QTest::mouseClick(hand_fan_of(root_), Qt::LeftButton, {}, at);
        settle();
        tap_ms.push_back(ms_since(t0));
      }
    }
  }
  void bury() {
    human_->hand.erase(human_->hand.end() - 8, human_->hand.end());
    root_->update_hand_display(human_->hand, tarnwick::game::round_card_order());
    root_->animate_assign_bottom(tarnwick::game::PlayerNo(0));
    frames(1, true);
  }
  void tricks() {
    const QSize other = window_ == QSize(1280, 720) ? QSize(1920, 1080) : QSize(1280, 720);
    for (int t = 0; t < 10; ++t) {
      if (t == 4) resize_to(other);
      if (t == 6) resize_to(window_);
      rulewright::Trick trick;
      for (int seat = 0; seat < 4; ++seat) {
        rulewright::Card card = human_->hand.front();
        if (seat == 0) {
          human_->hand.erase(human_->hand.begin());
          root_->update_hand_display(human_->hand, tarnwick::game::round_card_order());
        }
        trick.push_back({seat, {card}});
        root_->update_trick_display(trick, tarnwick::game::PlayerNo(seat));
        frames(1, true);
      }
      frames(1);
      root_->clear_trick_display();
      frames(0.1, true);
    }
  }

  QSize window_;
  bool print_frames_ = qgetenv("TARNWICK_BENCH_FRAMES") == "1";
  std::size_t printed_ = 0;
  testsupport::VirtualClock clock_;
  // The pictures are scaled ahead in the background, as in the program; stopped before the clock.
  tarnwick::table::CardPictures pictures_{tarnwick::shell::app_state().facts};
  tarnwick::table::CardPictureWorker picture_worker_{pictures_};
  std::shared_ptr<tarnwick::game::HumanPlayer> human_ =
      std::make_shared<tarnwick::game::HumanPlayer>(0, "♥", "7");
  std::unique_ptr<widgetry::FloatLayout> host_;
  tarnwick::screens::SinglePlayerScreen* screen_ = nullptr;
  GameScreen* root_ = nullptr;
};

// The most work a legal follow asks of the check: a trump throw of a three-pair tractor, a pair
// and two singles, against a hand of twelve trump pairs in runs of two at most, answered with
// four pairs and two singles, which the check accepts.
std::vector<double> play_check_us() {
  using testsupport::cards;
  const rulewright::Cards lead = cards("7H KH 10H 10H 6H 6H 5H 5H 4H 4H");
  const rulewright::Cards hand =
      cards("RJ RJ BJ BJ 7S 7S 7C 7C 7D 7D AH AH QH QH JH JH 9H 9H 8H 8H 3H 3H 2H 2H KD");
  const rulewright::Cards selection = cards("RJ RJ 7S 7S 7C 7C JH JH 2H 3H");
  const rulewright::Trick trick{{1, lead}};
  const std::vector<rulewright::Cards> hands{hand, {}, {}, {}};
  std::vector<double> us;
  int accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    const auto t0 = Clock::now();
    const auto verdict = tarnwick::table::check_play(selection, trick, hand, hands, 0, "♥", "7");
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    accepted += verdict.accepted ? 1 : 0;
  }
  if (accepted != 3000) std::printf("the worst legal throw was refused\n");
  return us;
}

// The figures one run prints on its line, in this order.
const char* const FIGURES[] = {
    "animation frame median",        "animation frame p99",
    "animation frame max",           "  of them: flights only, max",
    "  of them: hand or trick, max", "second after a resize, frame max",
    "worst frame of the round",      "card tap to redraw (33 cards), median",
    "card tap to redraw, max",
};
constexpr std::size_t FIGURE_COUNT = std::size(FIGURES);

int run_one(QSize window) {
  TableRun run(window);
  run.run();
  const Spread frame = spread_of(run.frame_ms);
  const Spread tap = spread_of(run.tap_ms);
  const double resize_max = spread_of(run.resize_ms).max;
  std::printf("figures %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", frame.median, frame.p99,
              frame.max, spread_of(run.flight_ms).max, spread_of(run.redraw_ms).max, resize_max,
              std::max(frame.max, resize_max), tap.median, tap.max);
  return 0;
}

// Runs this program once at `window` in a process of its own: the figures of its line.
std::vector<double> run_child(const QString& program, QSize window) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, {QStringLiteral("--one"),
                        QStringLiteral("%1x%2").arg(window.width()).arg(window.height())});
  child.waitForFinished(-1);
  std::vector<double> out;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
    if (!line.startsWith("figures ")) continue;
    for (const QByteArray& word : line.mid(8).split(' ')) out.push_back(word.toDouble());
  }
  if (out.size() != FIGURE_COUNT) {
    std::printf("a run at %dx%d gave no figures\n", window.width(), window.height());
    out.clear();
  }
  return out;
}

void print_runs(const char* what, std::vector<double> v) {
  bench::print_runs(what, std::move(v), 38);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgetry::start_paint_threads();
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("--one")) {
    const QStringList wh = args[2].split('x');
    if (wh.size() != 2) return 2;
    return run_one(QSize(wh[0].toInt(), wh[1].toInt()));
  }
  // Google Benchmark's options, which 'make bench' passes every benchmark, leave the default.
  bool given = false;
  const int asked = args.size() > 1 ? args[1].toInt(&given) : 0;
  const int runs = given ? std::max(1, asked) : 5;
  for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
    std::vector<std::vector<double>> by_figure(FIGURE_COUNT);
    for (int r = 0; r < runs; ++r) {
      const auto figures = run_child(QCoreApplication::applicationFilePath(), window);
      for (std::size_t i = 0; i < figures.size(); ++i) by_figure[i].push_back(figures[i]);
    }
    std::printf("table at %dx%d, %d runs, each a fresh process; over the runs:\n", window.width(),
                window.height(), runs);
    if (by_figure[0].empty()) continue;
    for (std::size_t i = 0; i < FIGURE_COUNT; ++i) print_runs(FIGURES[i], by_figure[i]);
  }
  print_times("play check, worst legal throw", play_check_us(), "us");
  return 0;
}
