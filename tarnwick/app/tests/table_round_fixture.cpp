/*
 * Runs the real application for whole rounds against a temporary data folder and a fake server,
 * with a scripted user at the table. The calls go in order: load() fills the global state,
 * start_app() builds the window and waits for the table, sign_in() is optional, and
 * start_new_game() deals. After that play_until() moves the clock and the user until a condition
 * holds. The state and the table sizes are shared by the whole process, so they are stopped and
 * cleared between applications. The last methods recompute results from the recorded round and
 * compare.
 */
#include <tarnwick/app/tests/table_round_fixture.h>

#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/app/tests/table_user.h>
#include <tarnwick/dashboard/player_levels.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_scoring.h>
#include <tarnwick/game/tests/round_decks.h>
#include <tarnwick/game/tests/round_testing.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <tarnwick/table/table_commands.h>

#include <packages/asset_path/asset_path.h>
#include <rulewright/rules/bottom.h>
#include <rulewright/rules/scoring.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/fakeserver/fake_world.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick::game::testing {

using shell::RoundState;
using tarnwick::table::testing::widgets_of;

// The application goes first, while the services it uses are still there. The table sizes are
// global and would otherwise carry over into the next test.
TableRoundFixture::~TableRoundFixture() {
  app.reset();
  shell::app_state().stop_services();
  table::table_sizes() = {};
}

void TableRoundFixture::load(bool serve) {
  // The server is started once and stays on: after that, load(false) still gives its address.
  // Before that, the address is a local port with no fake server behind it.
  if (serve && !serving) {
    fake.start();
    serving = true;
  }
  // The load sequence below is given this environment, so the address must be set before it runs.
  env.set("TARNWICK_SERVER_URL", serving ? fake.base_url() : std::string("http://127.0.0.1:1"));
  auto params =
      shell::params_default((asset_path::default_base() / "bgmusic" / "bg_music.ogg").string());
  params["first_time_run"] = false;
  params["nickname"] = "Mei";
  // An existing file is kept, so a restart finds what the application saved last time and not
  // these starting values.
  if (!std::filesystem::exists(data / "params.json"))
    tarnwick_storage::Storage(data.path()).save_params(params);
  shell::LoadContext ctx = shell::testing::desktop_load_context(data.path(), env, device);
  shell::run_load_sequence(ctx, shell::app_state());
}

void TableRoundFixture::start_app() {
  app::AppOptions options;
  options.make_sound_output = [this] {
    auto output = std::make_unique<app::SilentSoundOutput>();
    // A borrowed pointer: the application owns the output, so this is good only until the
    // application is reset.
    sound_output = output.get();
    return output;
  };
  options.join_bound = std::chrono::milliseconds(2000);
  app = std::make_unique<app::DunmereApp>(shell::app_state(), app_hooks, options);
  app->build();
  app->window()->resize(1280, 720);
  app->window()->show();
  app->on_start();
  // A failed assertion here leaves only this method, not the test that called it.
  ASSERT_TRUE(testsupport::eventually([&] {
    clock.advance(0.05);
    return table_root() != nullptr && app->sm->current() == QStringLiteral("single_player");
  }));
  // The screen counts as current before everything its arrival set off is done; the extra second
  // lets those timers run.
  clock.advance(1);
  QCoreApplication::processEvents();
}

// Takes the application down as the destructor does, then loads from the same data folder. What
// survives is what was written to disk or to the server.
void TableRoundFixture::restart() {
  app.reset();
  shell::app_state().stop_services();
  table::table_sizes() = {};
  load(serving);
  start_app();
}

void TableRoundFixture::sign_in() {
  // An account of 0 means none yet. A second call signs the same user in again with fresh tokens.
  if (account == 0) account = fake.add_account("mei@example.com", "secret", "Mei");
  const auto tokens = fake.issue_tokens(account);
  shell::app_state().token_manager->save_tokens(tokens.access, tokens.refresh);
  shell::app_state().session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = true; });
}

void TableRoundFixture::start_new_game(std::uint64_t seed) {
  // The shuffle has to be set before the game starts, since the deal uses it.
  app->single_player().game().set_shuffle(shuffle_for(seed));
  app->single_player().game().start_new_game();
}

// Null until the application, its single-player screen and that screen's table all exist, so it
// can be polled during a start.
table::GameScreen* TableRoundFixture::table_root() const {
  if (!app) return nullptr;
  screens::SinglePlayerScreen* screen = app->single_player_screen.data();
  return screen != nullptr ? screen->root : nullptr;
}

// The namespace is needed: the member hides the free function of the same name.
void TableRoundFixture::act_as_the_user() { testing::act_as_the_user(table_root()); }

bool TableRoundFixture::play_until(const std::function<bool()>& done, double max_seconds) {
  RoundPump pump(clock, app->single_player().game().control());
  return pump.until(
      [&] {
        // The user acts before the condition is tested, so the condition sees the effect of the
        // latest action.
        act_as_the_user();
        return done();
      },
      max_seconds);
}

// The flag alone is not enough, because the game may still be working after it is set.
bool TableRoundFixture::round_over() const {
  return shell::app_state().round.get().is_game_over &&
         !app->single_player().game().control().running();
}

std::optional<Snapshot> TableRoundFixture::storage_snapshot() const {
  return shell::app_state().storage->load_game_state();
}

nlohmann::json TableRoundFixture::server_saved_game() {
  nlohmann::json saved;
  fake.with_world([&](testsupport::FakeWorld& world) {
    // Without an account the result stays a null value.
    if (testsupport::FakeAccount* a = world.account(account)) saved = a->game_state;
  });
  return saved;
}

TableRoundFixture::Expected TableRoundFixture::expected_records(const RoundState& r) {
  int attack_points = 0;
  // Adds up the points of the attacking seats; score_round() then works the bottom cards and the
  // last trick's winner into the total.
  for (int s : r.attack_team) attack_points += r.saved_scores[static_cast<std::size_t>(s)];
  const RoundScore score = score_round(attack_points, r.saved_trick_winner.value_or(0),
                                       r.attack_team, r.bottom_cards, r.trick_history);
  // Seat 0 is the user.
  const bool attacks =
      std::find(r.attack_team.begin(), r.attack_team.end(), 0) != r.attack_team.end();
  // True only when the user defends alone. With defenders {0} and attackers {1, 2, 3} it holds;
  // with defenders {2} the user is attacking and it does not.
  const bool is_1v3 = r.defense_team.size() == 1 && !attacks;
  Expected e;
  e.won = user_wins(score.total, attacks);
  // Starts from empty records, so the result is what a first round gives and does not fit a user
  // with earlier rounds.
  e.records =
      dashboard::award_round({}, e.won, is_1v3, score.total, 1,
                             dashboard::level_params(shell::app_state().game.get().tunables),
                             shell::app_state().texts.get().player_level_titles().size())
          .records;
  return e;
}

void TableRoundFixture::expect_a_whole_round() {
  const RoundState r = shell::app_state().round.get();
  EXPECT_TRUE(r.is_game_over);
  // Each card must turn up exactly once, in the bottom or in a trick, for the count to reach 108.
  std::size_t cards = r.bottom_cards.size();
  for (const auto& trick : r.trick_history)
    for (const auto& play : trick) cards += play.second.size();
  EXPECT_EQ(cards, 108u);
  int seat_points = 0;
  for (int s : r.saved_scores) seat_points += s;
  // No points may be lost or made up: what the seats took and what lies in the bottom add up to
  // all 200.
  EXPECT_EQ(seat_points + rulewright::calculate_score({{0, r.bottom_cards}}), 200);
  int attack_points = 0;
  for (int s : r.attack_team) attack_points += r.saved_scores[static_cast<std::size_t>(s)];
  // The total is worked out again from the points of each seat, so a slip in the running total
  // during play would show.
  EXPECT_EQ(r.total_attack_score, score_round(attack_points, r.saved_trick_winner.value_or(0),
                                              r.attack_team, r.bottom_cards, r.trick_history)
                                      .total);
}

void TableRoundFixture::expect_played_from(const RoundState& r, const SavedGame& saved) {
  std::array<rulewright::Cards, 4> left = saved.saved_hands;
  // Starts behind the tricks that the save already holds: with three saved, the first one replayed
  // is at index 3. Their cards are no longer in the saved hands.
  for (std::size_t t = saved.trick_history.size(); t < r.trick_history.size(); ++t) {
    for (const auto& [seat, cards] : r.trick_history[t]) {
      for (rulewright::Card c : cards) {
        rulewright::Cards& hand = left[static_cast<std::size_t>(seat)];
        const auto at = std::find(hand.begin(), hand.end(), c);
        // Must stop here when the card is not in the hand, since erasing at end() is undefined.
        ASSERT_NE(at, hand.end()) << "seat " << seat;
        // Removes one copy only, so a card held twice has to be played twice.
        hand.erase(at);
      }
    }
  }
  // A card left over would mean that the resumed round did not play out the saved hands.
  for (const auto& hand : left) EXPECT_TRUE(hand.empty());
}

}  // namespace tarnwick::game::testing
