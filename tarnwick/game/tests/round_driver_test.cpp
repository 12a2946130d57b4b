/*
 * Plays rounds of play_game_with_gui on a thread of their own, against a virtual clock that the
 * pump moves, and checks the app state, the recorded view calls and the log. A test first settles
 * the services and the deck, then calls start(), pumps until a condition holds, and either lets
 * the round end or requests a stop and pumps to the end. Seeds are searched for by the shape of
 * their deal, so that the phase a test needs does occur. The app state outlives a round, which
 * lets the resume tests stop one, restore its saved game and start another on the same fixture.
 */
#include <tarnwick/game/calling_rules.h>
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/round_driver.h>
#include <tarnwick/game/round_scoring.h>
#include <tarnwick/game/tests/game_test_texts.h>
#include <tarnwick/game/tests/round_decks.h>
#include <tarnwick/game/tests/round_testing.h>

#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/scoring.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using namespace tarnwick::game;
using namespace tarnwick::game::testing;
using rulewright::Card;
using rulewright::Cards;
using tarnwick::shell::RoundState;

// Wraps the cards as a single play by seat 0, the form calculate_score takes; the seat has no
// bearing on the points.
int points_of(const Cards& cards) { return rulewright::calculate_score({{0, cards}}); }

// Every card played from trick `from` on was in a saved hand, and every saved card was played.
void expect_played_from(std::array<Cards, 4> left, const std::vector<rulewright::Trick>& history,
                        std::size_t from) {
  // `left` is a copy, so crossing off cards leaves the caller's saved hands as they were.
  for (std::size_t t = from; t < history.size(); ++t)
    for (const auto& [seat, cards] : history[t])
      for (Card c : cards) {
        Cards& hand = left[static_cast<std::size_t>(seat)];
        const auto at = std::find(hand.begin(), hand.end(), c);
        ASSERT_NE(at, hand.end());
        // Removes one copy at a time: two packs hold every card twice, and a second play of the
        // same card needs a second copy in the hand.
        hand.erase(at);
      }
  for (const Cards& hand : left) EXPECT_TRUE(hand.empty());
}

class RoundDriverTest : public ::testing::Test {
 protected:
  testsupport::VirtualClock clock;
  tarnwick::shell::AppState app;
  RecordingView view{app};
  AutoSeats seats{app};
  RoundThread control;
  // The server counts as connected, the deck is that of seed 1 and the time is fixed, so a test
  // deals the same cards on every run. Tests replace single members before start(), because the
  // round's thread works with this same object.
  RoundServices services{app,
                         view,
                         seats.factory(),
                         {},
                         [] { return true; },
                         shuffle_for(1),
                         [] { return std::int64_t{1700000000}; }};
  RoundPump pump{clock, control};
  testsupport::LogCapture log{spdlog::level::info};
  // Atomic because the round's thread sets it while the test polls it.
  std::atomic<bool> anti_call_window_open{false};

  void use_seed(std::uint64_t seed) { services.shuffle = shuffle_for(seed); }
  void start() {
    ASSERT_TRUE(control.start([this](RoundPacer& p) { play_game_with_gui(services, p); }));
  }
  // Returns a copy, so two calls may see different moments of a running round. Checks on several
  // fields that belong together should take one copy first.
  RoundState round() const { return app.round.get(); }
  void use_english_texts() {
    const auto texts =
        tarnwick::shell::read_language_file(asset_path::must_find("locales/language_eng.json"));
    app.texts.with([&](tarnwick::shell::LanguageTexts& t) { t.assign_from(texts, true); });
  }

  // What every finished round leaves: 108 cards, points that add up, the game over.
  void expect_a_whole_round() {
    const RoundState r = round();
    EXPECT_TRUE(r.is_game_over);
    // The 8 cards of the bottom and 4 hands of 25 make 108, so a card lost or played twice shows
    // up in the sum.
    std::size_t cards = r.bottom_cards.size();
    for (const auto& trick : r.trick_history)
      for (const auto& play : trick) cards += play.second.size();
    EXPECT_EQ(cards, 108u);
    // Stops here when no hands were saved, as the next line dereferences the optional.
    ASSERT_TRUE(r.saved_hands);
    for (const Cards& hand : *r.saved_hands) EXPECT_TRUE(hand.empty());
    int seat_points = 0;
    for (int s : r.saved_scores) seat_points += s;
    // The bottom is counted at its plain card points here, so the points the seats took and those
    // left in the bottom add up to the 200 of two packs.
    EXPECT_EQ(seat_points + points_of(r.bottom_cards), 200);
    int attack_points = 0;
    for (int s : r.attack_team) attack_points += r.saved_scores[static_cast<std::size_t>(s)];
    const int last_winner = r.saved_trick_winner.value();
    // Scored again from the final state with the round's own function: this checks that the round
    // fed the scoring the right values, not the scoring rule itself.
    const RoundScore expected =
        score_round(attack_points, last_winner, r.attack_team, r.bottom_cards, r.trick_history);
    EXPECT_EQ(r.total_attack_score, expected.total);
    EXPECT_FALSE(view.disabled(TableButton::login));
    EXPECT_TRUE(view.disabled(TableButton::save));
    const auto lines = log.messages();
    ASSERT_FALSE(lines.empty());
    // Comparing the last line, rather than searching for it, also shows that nothing is logged
    // after the end of the round.
    EXPECT_EQ(lines.back(), "==== Game over for this round. =====");
  }
};

TEST_F(RoundDriverTest, AComputerHostsRoundIsPlayedToItsEnd) {
  // Asking for a call by seat 2 fixes the host in advance, so the checks below can name the seat,
  // its label and the leader of the first trick.
  use_seed(find_seed([](const Cards& deck) {
    const auto call = first_computer_call(deck);
    return call && call->first == 2;
  }));
  use_english_texts();
  start();
  ASSERT_TRUE(pump.to_end());
  expect_a_whole_round();
  EXPECT_EQ(round().host_player, 2);
  const auto records = app.player_records.get();
  // Exactly one of the two counters may have moved, whichever side won.
  EXPECT_EQ(records.total_winning_rounds + records.total_losing_rounds, 1);
  EXPECT_EQ(app.session.get().num_rounds_played, 1);
  // The host leads the first trick.
  EXPECT_EQ(round().trick_history.front().front().first, 2);
  EXPECT_EQ(view.count("open_records_popup"), 1u);
  EXPECT_EQ(view.count("update_records_popup"), 1u);
  EXPECT_TRUE(log.contains("Player 2 called the card: "));
  // The messages name the seat as its label does, and count the rounds in words.
  const auto messages = view.messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) {
                            return m.starts_with("Bot 2 called ") &&
                                   m.ends_with(" and is the host of this round.");
                          }),
            1);
  EXPECT_THAT(messages, ::testing::Contains("Played 1 round."));
}

TEST_F(RoundDriverTest, TheUserAssignedHostBuriesAndPlays) {
  // A caller found by first_computer_call is one of seats 1 to 3, so seat 0 can become host here
  // only by being assigned.
  use_seed(find_seed(
      [](const Cards& deck) { return !first_computer_call(deck) && host_of(deck) == 0; }));
  start();
  ASSERT_TRUE(pump.to_end());
  expect_a_whole_round();
  EXPECT_EQ(round().host_player, 0);
  const auto messages = view.messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "You are made the host of this round."),
            messages.end());
  // The burial's count message came while the user chose.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.rfind("You've selected ", 0) == 0;
  }));
  EXPECT_GT(seats.newest()->turns.load(), 5);
}

TEST_F(RoundDriverTest, TheBurialsRefusalStaysOnTheMessageLine) {
  use_seed(find_seed(
      [](const Cards& deck) { return !first_computer_call(deck) && host_of(deck) == 0; }));
  // Keeps the user's burial open, so the message line can be watched for as long as the test
  // likes.
  seats.hold_burial = true;
  use_english_texts();
  start();
  // The refusal has to come after the count message is up; sent earlier, it could be replaced by
  // that message and the check would prove nothing.
  ASSERT_TRUE(pump.until([&] {
    const auto m = view.messages();
    return !m.empty() && m.back().starts_with("You've selected 0 cards.");
  }));
  EXPECT_EQ(view.messages().back(), "You've selected 0 cards. Tap Bury to put them in the bottom.");
  const std::string refusal = "Select exactly 8 cards to bury.";
  seats.newest()->refuse_burial(refusal);
  const double refused_at = clock.now();
  // The condition never holds, so the pump runs its full 3 seconds and returns false. That gives
  // the open burial time to write its count message again, which would hide the refusal.
  ASSERT_FALSE(pump.until([] { return false; }, 3));
  EXPECT_GE(clock.now(), refused_at + 3);
  EXPECT_EQ(view.messages().back(), refusal);
  // The burial is still held, so the round is stopped instead of played out.
  control.request_stop();
  ASSERT_TRUE(pump.to_end());
}

TEST_F(RoundDriverTest, NobodyToHostEndsTheRoundAfterTheDeal) {
  // Seat 0 holds all eight 7s, both of each suit: nobody can call or be made host.
  Cards sevens, others;
  for (Card c : rulewright::create_deck(2)) (c.rank() == "7" ? sevens : others).push_back(c);
  Cards deck(108);
  std::size_t next_seven = 0, next_other = 0;
  // Every fourth card goes to seat 0, so places 0, 4, 8 and on to 28 take the eight 7s, and the
  // other 100 cards fill the remaining places in order.
  for (std::size_t k = 0; k < 108; ++k)
    deck[k] = k % 4 == 0 && next_seven < 8 ? sevens[next_seven++] : others[next_other++];
  // Confirms the premise by the calling rules themselves before the round is run on it.
  ASSERT_FALSE(host_of(deck));
  // The deck is captured by value, so the shuffle does not depend on the test's local variable.
  services.shuffle = [deck](Cards& d) { d = deck; };
  // Opened beforehand so that the check at the end can tell a button left alone from one the round
  // closed.
  view.set_disabled(TableButton::save, false);
  start();
  ASSERT_TRUE(pump.to_end());
  EXPECT_FALSE(round().is_game_over);
  EXPECT_FALSE(round().host_player);
  EXPECT_TRUE(log.contains("No one has called, stopping the game."));
  EXPECT_FALSE(view.disabled(TableButton::help));
  EXPECT_FALSE(view.disabled(TableButton::reselect));
  // The buttons keep their state, but the user can sign in again.
  EXPECT_FALSE(view.disabled(TableButton::save));
  EXPECT_FALSE(view.disabled(TableButton::login));
  // Equal to fresh records: a round without a host counts neither as won nor as lost.
  EXPECT_EQ(app.player_records.get(), tarnwick::shell::PlayerRecords{});
}

TEST_F(RoundDriverTest, TheServerAwayShowsTheOfflineNotice) {
  services.is_connected = [] { return false; };
  start();
  // Once a card has been picked up the round's opening is past, so the notice is already among the
  // messages.
  ASSERT_TRUE(pump.until([&] { return view.count("animate_pickup_bottom") > 0; }));
  const auto messages = view.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Some features are not available in offline mode.");
  control.request_stop();
  ASSERT_TRUE(pump.to_end());
}

// A stop anywhere ends the round at once: no records, the login button back.
class RoundStopTest : public RoundDriverTest, public ::testing::WithParamInterface<const char*> {};

// Each branch prepares a deal that reaches its phase and a condition that holds while the phase is
// under way. The hold flags keep a phase from finishing before the stop arrives. The steps after
// the branches are common to all phases and expect the same result from each.
TEST_P(RoundStopTest, AStopInEachPhaseEndsTheRoundCleanly) {
  const std::string phase = GetParam();
  std::function<bool()> reached;
  if (phase == "deal") {
    reached = [&] { return view.count("animate_pickup_bottom") >= 30; };
  } else if (phase == "calling") {
    use_seed(find_seed([](const Cards& deck) { return first_computer_call(deck).has_value(); }));
    reached = [&] { return round().is_called; };
  } else if (phase == "burial") {
    use_seed(find_seed(
        [](const Cards& deck) { return !first_computer_call(deck) && host_of(deck) == 0; }));
    seats.hold_burial = true;
    reached = [&] {
      const auto m = view.messages();
      return !m.empty() && m.back().rfind("You've selected ", 0) == 0;
    };
  } else if (phase == "anti-call") {
    // Takes the place of the anti-calling step: it reports that the window is open, then waits on
    // a condition that never holds, so the stop is sure to find the round inside the window.
    services.anti_calling = [this](RoundSeats&, int, int,
                                   RoundPacer& pacer) -> std::optional<Cards> {
      anti_call_window_open = true;
      pacer.wait_until([] { return false; });
      return std::nullopt;
    };
    use_seed(find_seed([](const Cards& deck) {
      // Some seat holds a pair of 7s or of jokers: the anti-call window opens.
      std::array<std::array<int, 6>, 4> counts{};
      for (std::size_t k = 0; k < 100; ++k) {
        const Card c = deck[k];
        if (c.is_joker() || c.rank() == "7") ++counts[k % 4][c.suit_index()];
      }
      // The first seat with a pair settles the answer: the seed is taken if the deal also brings a
      // computer call, since an anti-call needs a call to answer.
      for (const auto& seat : counts)
        if (std::count(seat.begin(), seat.end(), 2) > 0)
          return first_computer_call(deck).has_value();
      return false;
    }));
    reached = [&] { return anti_call_window_open.load(); };
  } else if (phase == "trick") {
    reached = [&] { return round().trick_history.size() >= 3; };
  } else if (phase == "user's turn") {
    seats.hold_turns = true;
    // newest() is null until the round has made its seats, so it is tested before the turns are
    // read.
    reached = [&] { return seats.newest() && seats.newest()->turns.load() > 0; };
  } else {
    // The round end has begun (the bottom is shown), its records not yet updated.
    reached = [&] { return round().is_showing_bottom == 2; };
  }
  start();
  ASSERT_TRUE(pump.until(reached)) << phase;
  control.request_stop();
  ASSERT_TRUE(pump.to_end()) << phase;
  EXPECT_FALSE(control.running());
  EXPECT_FALSE(round().is_game_over) << phase;
  EXPECT_FALSE(view.disabled(TableButton::login)) << phase;
  EXPECT_FALSE(view.records_update()) << phase;
  EXPECT_FALSE(log.contains("==== Game over for this round. =====")) << phase;
}

// "round end" has no test of its own in the chain and is reached through the final else. A new
// name added here needs its own branch, or it would quietly run the round-end case again.
INSTANTIATE_TEST_SUITE_P(Phases, RoundStopTest,
                         ::testing::Values("deal", "calling", "burial", "anti-call", "trick",
                                           "user's turn", "round end"));

TEST_F(RoundDriverTest, AResumedRoundCanBeSavedAndResumedAgain) {
  const auto sign_in = [&](bool on) {
    app.session.with([on](tarnwick::shell::SessionState& s) { s.IS_LOGGED_IN = on; });
  };
  // Returns an empty optional on failure because ASSERT macros cannot be used in a lambda that
  // returns a value; the caller asserts on the result.
  const auto stop_after_tricks = [&](std::size_t tricks) -> std::optional<SavedGame> {
    if (!pump.until([&] {
          const RoundState r = round();
          // Looks at the trick count inside the snapshot, not in the live state, so the saved game
          // read afterwards holds exactly that many tricks.
          return r.game_state && r.game_state->at("trick_history").size() == tricks;
        }))
      return std::nullopt;
    control.request_stop();
    if (!pump.to_end()) return std::nullopt;
    return read_saved_game(*round().game_state);
  };
  const auto resume = [&](const SavedGame& saved) {
    // Read before the round state is cleared, then handed back to the restored game.
    const int total = round().game_state_total_score;
    app.round.with([&](RoundState& r) {
      tarnwick::shell::clear_round_state(r);
      restore_saved_game(r, saved, total);
    });
    // Drops the calls recorded by the stopped round, so later checks see those of the resumed one.
    view.clear();
    // As a Load leaves the table: Save and Load closed until the round opens them.
    view.set_disabled(TableButton::save, true);
    view.set_disabled(TableButton::load, true);
    start();
  };
  sign_in(true);
  use_seed(7);
  start();
  const std::optional<SavedGame> first = stop_after_tricks(3);
  ASSERT_TRUE(first);
  resume(*first);
  // The restored game had 3 tricks, so a snapshot with 4 can only come from the resumed round
  // itself.
  ASSERT_TRUE(pump.until([&] {
    const RoundState r = round();
    return r.game_state && r.game_state->at("trick_history").size() == 4;
  }));
  EXPECT_FALSE(view.disabled(TableButton::save)) << "a resumed round can be saved";
  EXPECT_FALSE(view.disabled(TableButton::login)) << "and signed out of during its tricks";
  EXPECT_FALSE(view.disabled(TableButton::load));
  const std::optional<SavedGame> second = stop_after_tricks(7);
  ASSERT_TRUE(second);
  // The second save went through one resume, and the tricks played before it must come through
  // unchanged.
  for (std::size_t t = 0; t < 3; ++t) EXPECT_EQ(second->trick_history[t], first->trick_history[t]);

  sign_in(false);  // the round's end then asks no server
  resume(*second);
  ASSERT_TRUE(pump.to_end());
  expect_a_whole_round();
  const RoundState end = round();
  for (std::size_t t = 0; t < 7; ++t) EXPECT_EQ(end.trick_history[t], second->trick_history[t]);
  // Index 7 is the eighth trick, the first one played after the second resume.
  expect_played_from(second->saved_hands, end.trick_history, 7);
}

TEST_F(RoundDriverTest, AResumedRoundPlaysOnWithTheSavedCards) {
  use_seed(7);
  start();
  ASSERT_TRUE(pump.until([&] {
    const RoundState r = round();
    return r.game_state && r.game_state->at("trick_history").size() == 5;
  }));
  control.request_stop();
  ASSERT_TRUE(pump.to_end());
  // Kept as a copy because the live state is cleared below, while the snapshot and its score are
  // still needed.
  const RoundState stopped = round();
  const std::optional<SavedGame> saved = read_saved_game(*stopped.game_state);
  ASSERT_TRUE(saved);
  app.round.with([&](RoundState& r) {
    tarnwick::shell::clear_round_state(r);
    restore_saved_game(r, *saved, stopped.game_state_total_score);
  });
  view.clear();
  // Without this, the log checks below could be met by lines of the first run.
  log.clear();
  start();
  ASSERT_TRUE(pump.until([&] { return seats.newest() && seats.newest()->turns.load() > 0; }));
  // The seats hold the saved cards (the user's hand as dealt to the trick in play).
  ASSERT_TRUE(pump.to_end());
  EXPECT_TRUE(log.contains("------ Starting from saved game state. ------"));
  EXPECT_EQ(view.count("animate_pickup_bottom"), 0u) << "a resumed round deals nothing";
  EXPECT_EQ(view.count("replay_tricks"), 1u);
  expect_a_whole_round();
  const RoundState end = round();
  ASSERT_GE(end.trick_history.size(), 6u);
  for (std::size_t t = 0; t < 5; ++t) EXPECT_EQ(end.trick_history[t], saved->trick_history[t]);
  // The sixth trick, the first after the resume, must be led by the saved winner of the fifth.
  EXPECT_EQ(end.trick_history[5].front().first, saved->saved_trick_winner);
  // Every card played from the sixth trick on was in a saved hand.
  expect_played_from(saved->saved_hands, end.trick_history, 5);
}

TEST_F(RoundDriverTest, TheSnapshotAtEachTrickHeadHoldsThatTricksHands) {
  use_seed(3);
  start();
  ASSERT_TRUE(pump.until([&] { return round().trick_history.size() == 2; }));
  // The history grows before the snapshot is taken, so waiting on the history alone could still
  // find the record of the trick before.
  ASSERT_TRUE(pump.until([&] {
    const RoundState r = round();
    return r.game_state && r.game_state->at("trick_history").size() == 2;
  }));
  const RoundState r = round();
  // The record of the third trick's head: its hands, the two finished tricks and the bottom.
  std::size_t cards = r.game_state->at("bottom_cards").size();
  // Two tricks are finished, so their cards, the hands still held and the bottom must together
  // make both packs.
  for (const auto& hand : r.game_state->at("saved_hands")) cards += hand.size();
  // A play is stored as a pair of seat and cards, so at(1) is the list of cards.
  for (const auto& trick : r.game_state->at("trick_history"))
    for (const auto& play : trick) cards += play.at(1).size();
  EXPECT_EQ(cards, 108u);
  EXPECT_TRUE(read_saved_game(*r.game_state));
  EXPECT_EQ(r.game_state_total_score, r.total_attack_score);
  control.request_stop();
  ASSERT_TRUE(pump.to_end());
}

}  // namespace
