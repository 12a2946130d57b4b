// Drives the real single-player table offscreen through a deal, a bottom taken and buried and ten
// tricks at the round's own timings, on a virtual clock moved one frame (1/60 s) at a time, and
// prints what each frame of an animation cost (the flights moved and the window repainted), the
// time from a tap on a card of a 33-card hand to its redraw, and the play check's time on the
// worst legal throw. Wall-clock time is measured; the virtual clock only sets the pace.
#include <packages/asset_path/asset_path.h>
#include <rulewright/rules/deck.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/screens/tests/screen_test_context.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/play_check.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/float_layout.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using tarnwick::table::GameScreen;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void print_times(const char* what, std::vector<double> v, const char* unit) {
  if (v.empty()) {
    std::printf("%-34s no samples\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  const auto at = [&v](double q) {
    return v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(q * v.size())) - 1)];
  };
  std::printf("%-34s n=%-5zu median %8.3f %s   p99 %8.3f %s   max %8.3f %s\n", what, v.size(),
              at(0.5), unit, at(0.99), unit, v.back(), unit);
}

class TableRun {
 public:
  TableRun() {
    const QSize window(1280, 720);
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
    screen_ = new tarnwick::screens::SinglePlayerScreen(screens_test::screen_context_for(window));
    host_->add_widget(screen_);
    host_->show();
    GameScreen::state().game_app = screen_;
    root_ = screen_->root;
    settle();
  }
  ~TableRun() {
    GameScreen::state().game_app = nullptr;
    tarnwick::shell::app_state().round.set({});
  }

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

  std::vector<double> frame_ms;
  std::vector<double> flight_ms;  // frames that only move card backs
  std::vector<double> redraw_ms;  // frames that redraw the hand or a trick box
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
      const bool flying = root_->card_layer->flights_in_air() > 0;
      redrawn_first = false;
      const auto t0 = Clock::now();
      clock_.advance(tarnwick::table::CardLayer::FRAME_SECONDS);
      QCoreApplication::processEvents();
      const double ms = ms_since(t0);
      if (redraw || flying) frame_ms.push_back(ms);
      if (redraw) redraw_ms.push_back(ms);
      if (flying && !redraw) flight_ms.push_back(ms);
    }
  }
  void deal(const rulewright::Cards& deck) {
    const double wait = tarnwick::shell::DEAL_WAIT_TIME;
    for (int r = 0; r < tarnwick::shell::NUM_DEAL_ROUNDS; ++r) {
      for (int seat = 0; seat < 4; ++seat) {
        GameScreen::animate_pickup_bottom(seat, wait * 0.5, tarnwick::game::Transition::linear);
        frames(wait * 0.5);
        if (seat == 0) {
          human_->hand.push_back(deck[static_cast<std::size_t>(r * 4)]);
          GameScreen::update_hand_display(human_->hand);
        }
        frames(wait, seat == 0);
      }
    }
  }
  void take_bottom(const rulewright::Cards& deck) {
    GameScreen::animate_pickup_bottom(0, tarnwick::shell::DEAL_WAIT_TIME * 2,
                                      tarnwick::game::Transition::in_back);
    frames(1);
    human_->hand.insert(human_->hand.end(), deck.end() - 8, deck.end());
    GameScreen::update_hand_display(human_->hand);
    frames(0.5, true);
  }
  QPoint card_point(int position) const {
    const auto& g = root_->hand_fan->geometry_now();
    const auto i = static_cast<std::size_t>(position);
    const bool up = i < root_->hand_fan->raised().size() && root_->hand_fan->raised()[i];
    const QRectF r = g.card_rect(position, up);
    return QPoint(static_cast<int>(r.x() + 5),
                  static_cast<int>(root_->hand_fan->height() - r.y() - r.height() + 10));
  }
  // Taps over the full hand, each raising or lowering one card; the hand ends as it began.
  void taps() {
    const int count = static_cast<int>(root_->hand_fan->hand().size());
    for (int round = 0; round < 8; ++round) {
      for (int position = 0; position < count; ++position) {
        clock_.advance(0.2);  // past the taps' debounce
        QCoreApplication::processEvents();
        const QPoint at = card_point(position);
        const auto t0 = Clock::now();
        QTest::mouseClick(root_->hand_fan, Qt::LeftButton, {}, at);
        settle();
        tap_ms.push_back(ms_since(t0));
      }
    }
  }
  void bury() {
    human_->hand.erase(human_->hand.end() - 8, human_->hand.end());
    GameScreen::update_hand_display(human_->hand);
    GameScreen::animate_assign_bottom(0);
    frames(1, true);
  }
  void tricks() {
    for (int t = 0; t < 10; ++t) {
      rulewright::Trick trick;
      for (int seat = 0; seat < 4; ++seat) {
        rulewright::Card card = human_->hand.front();
        if (seat == 0) {
          human_->hand.erase(human_->hand.begin());
          GameScreen::update_hand_display(human_->hand);
        }
        trick.push_back({seat, {card}});
        GameScreen::update_trick_display(trick, seat);
        frames(1, true);
      }
      frames(1);
      GameScreen::clear_trick_display();
      frames(0.1, true);
    }
  }

  testsupport::VirtualClock clock_;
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TableRun run;
  run.run();
  print_times("animation frame (deal/bury/tricks)", run.frame_ms, "ms");
  print_times("  of them: flights only", run.flight_ms, "ms");
  print_times("  of them: hand or trick redrawn", run.redraw_ms, "ms");
  print_times("card tap to redraw (33 cards)", run.tap_ms, "ms");
  print_times("play check, worst legal throw", play_check_us(), "us");
  return 0;
}
