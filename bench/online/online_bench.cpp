// The online table's play events on the real multiplayer screen, offscreen at 1280x720: from a
// "card.played" event handed to the table (as the channel hands it over on the GUI thread) to the
// card drawn in its trick box and the window painted, the user's own plays with the hand redrawn.
// Each run plays 25 tricks of four plays on a fresh screen and table; the program prints each
// run's median and p99, then the min / median / max of them over the runs.
//   bench_online [runs]   (default 5)
#include <bench/run_figures.h>
#include <packages/asset_path/asset_path.h>
#include <rulewright/rules/deck.h>
#include <tarnwick/online/game_screen_sink.h>
#include <tarnwick/online/online_table.h>
#include <tarnwick/online/tests/recording_sink.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/screens/tests/screen_test_context.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/float_layout.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using livewire::Json;
using tarnwick::online::OnlineTable;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(q * v.size())) - 1)];
}

Json cards_json(const rulewright::Cards& cards) {
  Json out = Json::array();
  for (const auto& c : cards)
    out.push_back(Json::array({std::string(c.rank()), std::string(c.suit())}));
  return out;
}

class OnlineRun {
 public:
  explicit OnlineRun(QSize window) {
    screens_test::size_table_for(window);
    host_ = std::make_unique<widgetry::FloatLayout>();
    host_->resize(window);
    tarnwick::screens::ScreenContext ctx = screens_test::screen_context_for(window);
    ctx.card_pictures = &pictures_;
    screen_ = new tarnwick::screens::MultiPlayerScreen(ctx);
    host_->add_widget(screen_);
    host_->show();
    tarnwick::online::OnlineTableHooks hooks;
    hooks.make_screen_sink = [this](OnlineTable& t) {
      return std::make_unique<tarnwick::online::GameScreenSink>(*screen_->root, t);
    };
    table_ = std::make_unique<OnlineTable>(std::move(hooks), texts_);
    table_->entered("1", tarnwick::online::ServerSeat(0), true);
    settle();
  }
  ~OnlineRun() {
    table_.reset();
    tarnwick::shell::app_state().round.set({});
  }

  std::vector<double> own_ms;     // the user's plays: the hand is drawn again too
  std::vector<double> others_ms;  // the other seats' plays

  std::vector<double> run(std::uint32_t seed) {
    std::mt19937 random(seed);
    rulewright::Cards deck = rulewright::create_deck(2);
    std::shuffle(deck.begin(), deck.end(), random);
    std::array<rulewright::Cards, 4> hands;
    for (std::size_t i = 0; i < 100; ++i) hands[i % 4].push_back(deck[i]);
    presence("deal.finished", {{"hand", cards_json(hands[0])}});
    settle();
    // At a table the deal's seconds let the card pictures of the new layout be scaled in the
    // background before the first play; here the worker is waited for.
    pictures_.finish_preparing();
    std::vector<double> ms;
    for (std::size_t trick = 0; trick < 25; ++trick) {
      table("trick.started", Json::object());
      settle();
      for (int seat = 0; seat < 4; ++seat) {
        const rulewright::Cards played{hands[static_cast<std::size_t>(seat)][trick]};
        const auto t0 = Clock::now();
        table("card.played", {{"player", seat}, {"played_cards", cards_json(played)}});
        settle();
        // What the event changed is painted at the posted update, as the program paints it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        ms.push_back(ms_since(t0));
        (seat == 0 ? own_ms : others_ms).push_back(ms.back());
      }
    }
    return ms;
  }

 private:
  void presence(const char* event, Json fields) {
    Json frame{{"type", "notify"}, {"event", event}};
    frame.update(fields);
    table_->on_presence_event({"notify", frame});
  }
  void table(const char* event, Json fields) {
    Json frame{{"type", "notify"}, {"event", event}};
    frame.update(fields);
    table_->on_table_event({"notify", frame});
  }
  void settle() {
    QCoreApplication::processEvents();
    clock_.run_due();
    QCoreApplication::processEvents();
  }

  testsupport::VirtualClock clock_;
  // The pictures are scaled ahead in the background, as in the program; stopped before the clock.
  tarnwick::table::CardPictures pictures_{tarnwick::shell::app_state().facts};
  tarnwick::table::CardPictureWorker picture_worker_{pictures_};
  tarnwick::online::testing::NamedTexts texts_;
  std::unique_ptr<widgetry::FloatLayout> host_;
  tarnwick::screens::MultiPlayerScreen* screen_ = nullptr;
  std::unique_ptr<OnlineTable> table_;
};

void print_runs(const char* what, std::vector<double> v) {
  bench::print_runs(what, std::move(v), 28);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tarnwick::shell::app_state().texts.with([](tarnwick::shell::LanguageTexts& t) {
    t.assign_from(
        tarnwick::shell::read_language_file(asset_path::must_find("locales/language_eng.json")),
        true);
  });
  const QStringList args = QCoreApplication::arguments();
  bool given = false;
  const int asked = args.size() > 1 ? args[1].toInt(&given) : 0;
  const int runs = given ? std::max(1, asked) : 5;
  const QSize window(1280, 720);
  std::vector<double> medians;
  std::vector<double> p99s;
  for (int r = 0; r < runs; ++r) {
    OnlineRun run(window);
    const auto ms = run.run(static_cast<std::uint32_t>(17 + r));
    medians.push_back(quantile(ms, 0.5));
    p99s.push_back(quantile(ms, 0.99));
    std::printf(
        "run %d: %zu play events, median %.3f ms, p99 %.3f ms (the user's plays: max "
        "%.3f ms; the others': max %.3f ms)\n",
        r + 1, ms.size(), medians.back(), p99s.back(), quantile(run.own_ms, 1.0),
        quantile(run.others_ms, 1.0));
  }
  std::printf("play event to drawn at %dx%d, %d runs:\n", window.width(), window.height(), runs);
  print_runs("median", medians);
  print_runs("p99", p99s);
  return 0;
}
