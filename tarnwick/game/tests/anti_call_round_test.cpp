/*
 * Drives anti_calling over a prepared round and checks three things: the shared round state, the
 * lines a RecordingView collected and the returned AntiCallOutcome. The fixture writes a called
 * round into the process-wide app_state, a test adds the seats that may anti-call, and start()
 * runs the round through RoundThread on a virtual clock. The user's part is played between run_for
 * calls by press(), by the view's selection count and by events on the HumanPlayer. State carries
 * over from one anti_calling to the next unless set_up_round is called again, and one test relies
 * on that to play several rounds in a row.
 */
#include <rulewright/bot/rule_based_bot.h>
#include <tarnwick/game/anti_call_round.h>
#include <tarnwick/game/calls.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/tests/game_test_texts.h>
#include <tarnwick/game/tests/round_fixture.h>
#include <testsupport/cards/card_notation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game_test::RecordingView;
using game_test::RoundThread;
using rulewright::RuleBasedBot;
using tarnwick::game::anti_calling;
using tarnwick::game::AntiCallOutcome;
using tarnwick::game::HumanPlayer;
using tarnwick::shell::app_state;
using tarnwick::shell::RoundState;
using testing::Contains;
using testing::Not;
using testsupport::cards;
using testsupport::notation;

// Plain cards under every trump these tests use, to make a seat's hand full.
constexpr const char* PAD =
    " 2C 3C 4C 5C 6C 8C 9C 10C JC QC KC AC 2D 3D 4D 5D 6D 8D 9D 10D JD QD KD";
// PAD begins with a space, so the chosen cards and the padding stay separate words. The size
// varies with the choice: "AD" gives 24 cards and "BJ BJ 7C 7D" gives 27, so tests compare with
// hand_of(...).size() and not with a fixed number.
rulewright::Cards hand_of(const std::string& chosen) { return cards(chosen + PAD); }
// Twenty-five cards without a 7 or a joker. The user's right to anti-call comes from the able list
// in these tests, not from this hand.
constexpr const char* USER_HAND =
    "AS KS QS JS 10S 9S 8S 6S 5S 4S 3S 2S AH KH QH JH 10H 9H 8H 6H 5H 4H 3H 2H AC";

// Seat 0 is the user; the host called ♠ and has buried.
class AntiCallRoundTest : public ::testing::Test {
 protected:
  AntiCallRoundTest() {
    human->hand = cards(USER_HAND);
    for (auto& bot : bots) bot.hand = hand_of("AD");
    set_up_round();
  }

  // A fresh round in which the host, seat 2, called ♠ and has buried.
  void set_up_round() {
    // The reset replaces the whole round, so it has to come before the fields below are set. It
    // also clears what an earlier test or table row left behind. Hands are not part of it; a test
    // that reuses a seat must set its hand again.
    game_test::reset_round_state();
    app_state().round.with([this](RoundState& r) {
      r.is_called = true;
      r.host_player = 2;
      r.called_suit = "♠";
      r.trump_suit = "♠";
      r.bottom_cards = cards("3D 4D 5D 6D 8D 9D 10D JD");
      r.is_showing_bottom = 1;
      r.human_player = human;
    });
  }

  // The position is the seat number: the user is 0 and bots[i] sits at seat i + 1, so bots[2] is
  // seat 3.
  tarnwick::game::Seats seats() { return {human.get(), &bots[0], &bots[1], &bots[2]}; }
  // Lists the suits each given seat may still anti-call with. Seats not named here keep what they
  // had, which is nothing after a reset.
  void able(std::vector<std::pair<int, std::vector<std::string>>> entries) {
    app_state().round.with([&](RoundState& r) {
      for (auto& [player, suits] : entries) r.anti_player_able_list.set(player, suits);
    });
  }
  // The arguments are captured by value because the lambda may run after start returns. Read
  // outcome after finish, when the call has written it.
  void start(int round_no = 1, int host = 2) {
    round.start([this, round_no, host](const tarnwick::game::RoundControl& control) {
      outcome = anti_calling(seats(), host, round_no, control);
    });
  }
  // Returns a copy. A pointer from find() into it dies with the copy, so tests that dereference
  // one first keep the state in a local.
  static RoundState state() { return app_state().round.get(); }
  std::vector<std::string> messages() const { return view.lines_starting("message "); }
  // The user presses the calling button of `suit`, as the calling handler claims it.
  bool press(const std::string& suit) {
    // The claim on the round decides. Only when it wins is the seat told, so a refused press
    // leaves the seat's flag as it was.
    const bool won = app_state().round.with(
        [&](RoundState& r) { return tarnwick::game::claim_anti_call(r, suit); });
    if (won) human->set_has_anti_called(true);
    return won;
  }

  testsupport::VirtualClock clock;
  RecordingView view;
  // Members are built in the order they are declared, so clock and view must stand above the round
  // that refers to them.
  RoundThread round{clock, view};
  std::shared_ptr<HumanPlayer> human = std::make_shared<HumanPlayer>(0, "♠", "7");
  RuleBasedBot bots[3] = {RuleBasedBot(1, "♠", "7"), RuleBasedBot(2, "♠", "7"),
                          RuleBasedBot(3, "♠", "7")};
  std::optional<AntiCallOutcome> outcome;
};

TEST_F(AntiCallRoundTest, NoEligibleSeatReturnsAtOnceWithTheBottom) {
  start();
  // Zero is passed where the round has to end without waiting.
  ASSERT_TRUE(round.finish(0));
  ASSERT_TRUE(outcome);
  EXPECT_EQ(notation(outcome->bottom), "3D 4D 5D 6D 8D 9D 10D JD");
  EXPECT_EQ(outcome->bots.size(), 4u);
  EXPECT_TRUE(view.lines().empty());
}

TEST_F(AntiCallRoundTest, WithoutACallThereIsNoRound) {
  // Seat 1 could anti-call, yet there is no outcome at all. This differs from a called round
  // without eligible seats, which still returns the bottom.
  app_state().round.with([](RoundState& r) { r.is_called = false; });
  able({{1, {"♥"}}});
  start();
  ASSERT_TRUE(round.finish(0));
  EXPECT_FALSE(outcome);
}

TEST_F(AntiCallRoundTest, AComputerSeatAntiCallsWithEnoughPotentialTrumps) {
  // PAD holds no 7, joker or heart, so the chosen cards alone decide. For BJ the jokers and 7s
  // count: three (BJ BJ 7C) are too few and four are enough. For ♥ the two 7H and four more hearts
  // make six, too few, and 6H makes seven.
  const struct {
    const char* suit;
    const char* hand;  // the hand's potential trumps decide
    bool anti_calls;
  } cases[] = {
      {"BJ", "BJ BJ 7C 2C 3C 4C 5C", false},
      {"BJ", "BJ BJ 7C 7D 2C 3C 4C", true},
      {"♥", "7H 7H 2H 3H 4H 5H 2C 3C", false},
      {"♥", "7H 7H 2H 3H 4H 5H 6H 2C", true},
  };
  for (const auto& c : cases) {
    // Each row needs a fresh round, since a successful anti-call in the row before leaves its
    // trump and its bar in the state.
    set_up_round();
    bots[0].hand = hand_of(c.hand);
    able({{1, {c.suit}}});
    RecordingView v;
    RoundThread t(clock, v);
    t.start([this, &v](const tarnwick::game::RoundControl& control) {
      outcome = anti_calling(seats(), 2, 1, tarnwick::game::RoundControl{control.stop, &v});
    });
    ASSERT_TRUE(t.finish());
    const RoundState r = state();
    EXPECT_EQ(r.is_anti_called, c.anti_calls) << c.suit << " " << c.hand;
    // The entry is used up whether or not the seat anti-called.
    EXPECT_TRUE(r.anti_player_able_list.empty()) << "asked once: " << c.suit;
    if (c.anti_calls) {
      EXPECT_EQ(r.trump_suit, c.suit);
      // The seat takes up eight cards and buries eight, so its size does not change.
      EXPECT_EQ(bots[0].hand.size(), hand_of(c.hand).size()) << "as many as before";
    }
  }
}

TEST_F(AntiCallRoundTest, AComputerAntiCallTakesUpAndBuriesTheBottomAndShowsItsPair) {
  bots[2].hand = hand_of("BJ BJ 7C 7D");
  able({{3, {"BJ"}}});
  start();
  ASSERT_TRUE(round.finish());
  const RoundState r = state();
  EXPECT_EQ(r.trump_suit, "BJ");
  EXPECT_EQ(r.anti_called_trump, "BJ");
  // The value is the bar a later anti-call must beat. In these tests ♦ is 1, ♣ 2, ♥ 3, ♠ 4 and BJ
  // 5.
  EXPECT_EQ(r.anti_called_trump_value, 5);
  EXPECT_EQ(r.last_anti_called_player, 3);
  EXPECT_EQ(r.is_showing_bottom, 1);
  EXPECT_EQ(r.bottom_cards.size(), 8u);
  EXPECT_EQ(bots[2].hand.size(), hand_of("BJ BJ 7C 7D").size());
  // An anti-call changes the trump and the bottom but neither the host nor the suit first called.
  EXPECT_EQ(r.host_player, 2) << "the host stays";
  EXPECT_EQ(r.called_suit, "♠");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->bottom, r.bottom_cards);
  EXPECT_THAT(view.lines(), Contains("message Bot 3 anti-called with Small Joker."));
  EXPECT_THAT(view.lines(), Contains("trick 3 BJ status 2"));
  // One copy is kept because the positions compared below must be iterators into the same
  // container.
  const auto lines = view.lines();
  const auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l); };
  EXPECT_LT(at("clear_bottom"), at("pickup 3"));
  EXPECT_LT(at("pickup 3"), at("bury 3"));
  EXPECT_LT(at("bury 3"), at("bottom 1"));
  EXPECT_EQ(view.last_message(), game_test::text("wait_anti_call_message"));
  EXPECT_NEAR(clock.now(), 4 + 3, 1e-6) << "four pauses and the wait for others";
}

TEST_F(AntiCallRoundTest, TheBigJokerWhichNoneCanBeatNeedsNoWaitForOthers) {
  bots[0].hand = hand_of("RJ RJ 7C 7D");
  able({{1, {"RJ"}}});
  start();
  ASSERT_TRUE(round.finish());
  EXPECT_EQ(state().trump_suit, "RJ");
  EXPECT_THAT(messages(), Not(Contains("message " + game_test::text("wait_anti_call_message"))));
  // The same four seconds of pauses as for the small joker, without the three seconds of waiting,
  // so 4 and not 7.
  EXPECT_NEAR(clock.now(), 4, 1e-6);
}

TEST_F(AntiCallRoundTest, ASeatTriesItsLowestSuitFirstAndALaterOneMustBeatIt) {
  // Seat 1 holds both pairs and enough of each: ♦ (1) goes before ♠ (4).
  bots[0].hand = hand_of("7S 7S 7D 7D AD AS");
  // Seat 3 beats ♦ with ♣ (2).
  bots[2].hand = hand_of("7C 7C");
  // ♠ is listed first for seat 1, yet ♦ is tried first because its value is lower. The seat
  // anti-calls once in this round, which is why ♠ is left over afterwards; at 4 it could still
  // beat seat 3's ♣ at 2.
  able({{1, {"♠", "♦"}}, {3, {"♣"}}});
  start();
  ASSERT_TRUE(round.finish());
  const RoundState r = state();
  EXPECT_EQ(r.anti_called_trump, "♣");
  EXPECT_EQ(r.last_anti_called_player, 3);
  EXPECT_THAT(view.lines(), Contains("trick 1 7D status 2"));
  EXPECT_THAT(view.lines(), Contains("trick 3 7C status 2"));
  // Seat 1 keeps ♠ for round 2; seat 3 has used its only pair.
  ASSERT_NE(r.anti_player_able_list.find(1), nullptr);
  EXPECT_EQ(*r.anti_player_able_list.find(1), std::vector<std::string>{"♠"});
  EXPECT_EQ(r.anti_player_able_list.find(3), nullptr);
}

TEST_F(AntiCallRoundTest, ASuitThatCannotBeatTheLatestAntiCallIsDropped) {
  // Starts from a bar of 2 set by seat 2. Seat 1's ♦ is worth 1 and falls away, which empties its
  // entry, while seat 3's ♥ is worth 3 and its eight hearts are enough to anti-call.
  app_state().round.with([](RoundState& r) {
    r.anti_called_trump = "♣";
    r.anti_called_trump_value = 2;
    r.is_anti_called = true;
    r.last_anti_called_player = 2;
  });
  bots[0].hand = hand_of("7D 7D");
  bots[2].hand = hand_of("7H 7H AH KH QH JH 10H 9H");
  able({{1, {"♦"}}, {3, {"♥"}}});
  start(2);
  ASSERT_TRUE(round.finish());
  EXPECT_EQ(state().anti_called_trump, "♥");
  EXPECT_EQ(state().anti_player_able_list.find(1), nullptr);
}

TEST_F(AntiCallRoundTest, RoundOneSkipsTheHostRoundTwoAsksItAndNoRoundTheLatestAntiCaller) {
  bots[1].hand = hand_of("7H 7H AH KH QH JH 10H 9H");  // seat 2, the host
  able({{2, {"♥"}}});
  start(1);
  ASSERT_TRUE(round.finish());
  EXPECT_FALSE(state().is_anti_called);
  // Being skipped does not cost the host its chance: the entry must survive round 1 for round 2 to
  // use it.
  EXPECT_NE(state().anti_player_able_list.find(2), nullptr);

  // A new RoundThread for each call, but the same shared state, so this round goes on from where
  // the first one ended.
  RoundThread second(clock, view);
  second.start([this](const tarnwick::game::RoundControl& control) {
    outcome = anti_calling(seats(), 2, 2, control);
  });
  ASSERT_TRUE(second.finish());
  EXPECT_EQ(state().anti_called_trump, "♥");

  // RJ would beat ♥ and the hand has six jokers and 7s, so neither the bar nor the hand can
  // explain a refusal. What remains is that seat 2 made the latest anti-call.
  app_state().round.with([](RoundState& r) { r.anti_player_able_list.set(2, {"RJ"}); });
  bots[1].hand = hand_of("RJ RJ 7C 7D 7S 7S");
  RoundThread third(clock, view);
  third.start([this](const tarnwick::game::RoundControl& control) {
    outcome = anti_calling(seats(), 2, 2, control);
  });
  ASSERT_TRUE(third.finish());
  EXPECT_EQ(state().anti_called_trump, "♥") << "the latest anti-caller is not asked again";
}

TEST_F(AntiCallRoundTest, TheUserWhoseSuitsCannotBeatTheBarSeesNothingAndKeepsTheEntry) {
  // With the bar at 4, both ♥ (3) and ♦ (1) fall short. Unlike a computer seat, whose beaten suit
  // is dropped, the user keeps the entry.
  app_state().round.with([](RoundState& r) { r.anti_called_trump_value = 4; });
  able({{0, {"♥", "♦"}}});
  start();
  ASSERT_TRUE(round.finish(0));
  EXPECT_TRUE(view.lines().empty());
  EXPECT_NE(state().anti_player_able_list.find(0), nullptr);
}

TEST_F(AntiCallRoundTest, TheUserWhoDoesNotPressLosesTheChanceAfterThirtySeconds) {
  able({{0, {"♥", "BJ"}}});
  start();
  ASSERT_TRUE(round.finish());
  EXPECT_NEAR(clock.now(), 30, 1e-6);
  const auto ask = game_test::text("ask_anti_call_message");
  const auto shown = messages();
  // One message a second, counting from 30 down to 1; zero is not shown.
  ASSERT_EQ(shown.size(), 30u);
  EXPECT_EQ(shown.front(), "message " + ask + "30");
  EXPECT_EQ(shown.back(), "message " + ask + "1");
  // The numbers are button positions, 1 for ♥ and 4 for BJ. Just the buttons of the user's own
  // suits are switched, on at the start and off at the end.
  EXPECT_EQ(view.lines_starting("calling "),
            (std::vector<std::string>{"calling 1 enabled", "calling 4 enabled",
                                      "calling 1 disabled", "calling 4 disabled"}));
  EXPECT_EQ(state().anti_player_able_list.find(0), nullptr);
  EXPECT_FALSE(press("♥")) << "a press after the window closed changes nothing";
  EXPECT_EQ(state().trump_suit, "♠");
}

TEST_F(AntiCallRoundTest, TheUserAntiCallsTakesUpTheBottomAndBuriesEightCards) {
  able({{0, {"♥", "BJ"}}});
  start();
  ASSERT_TRUE(round.run_for(5.5));
  // A refused suit leaves the window open, so the ♥ press after it can still win. That press
  // closes the window, and BJ is then refused although it was on offer.
  EXPECT_FALSE(press("♣")) << "not a suit the window was opened for";
  ASSERT_TRUE(press("♥"));
  EXPECT_FALSE(press("BJ")) << "one press per window";
  // turn_hand gets a value once the round waits for the burial, so this stops there and not after
  // a fixed time.
  ASSERT_TRUE(round.run_for(2, [this] { return human->turn_hand().has_value(); }));
  // 25 cards and the 8 of the bottom. Until the burial the cards are in the hand alone, so the
  // bottom is empty and not shown.
  EXPECT_EQ(human->hand.size(), 33u);
  EXPECT_EQ(state().bottom_cards.size(), 0u);
  EXPECT_EQ(state().is_showing_bottom, 0);
  EXPECT_THAT(view.lines(), Contains("message " + game_test::text("wait_assign_bottom_message")));
  EXPECT_THAT(view.lines(), Contains("button assign enabled"));

  view.selected = 3;  // the user taps three cards
  ASSERT_TRUE(round.run_for(0.25));
  EXPECT_EQ(view.last_message(), "You've selected 3 cards. Tap Bury to put them in the bottom.");
  // Stands for the table refusing a burial. The selection stays at 3 for the next second, so no
  // count message may replace the refusal.
  human->set_burial_refusal("Select exactly 8 cards.");
  ASSERT_TRUE(round.run_for(1));
  EXPECT_EQ(view.last_message(), "Select exactly 8 cards.") << "it stays while nothing changes";
  EXPECT_TRUE(human->take_burial_refusal().empty()) << "taken by the round";
  view.selected = 4;
  ASSERT_TRUE(round.run_for(0.25));
  EXPECT_EQ(view.last_message(), "You've selected 4 cards. Tap Bury to put them in the bottom.");

  const auto buried = cards("2S 3S 4S 5S 6S 8S 9S 10S");
  view.selected = 8;
  // The event carries the cards to bury. The view's selection is just a number here and could not
  // say which cards they are.
  human->ready_to_assign_bottom.set(buried);
  ASSERT_TRUE(round.finish());
  const RoundState r = state();
  EXPECT_EQ(r.bottom_cards, buried);
  EXPECT_EQ(human->hand.size(), 25u);
  EXPECT_EQ(view.selection_size(), 0u);
  EXPECT_FALSE(human->ready_to_assign_bottom.is_set()) << "taps are accepted again";
  EXPECT_EQ(r.is_showing_bottom, 1);
  EXPECT_EQ(r.trump_suit, "♥");
  EXPECT_TRUE(r.is_anti_called);
  EXPECT_EQ(r.last_anti_called_player, 0);
  EXPECT_EQ(r.anti_called_trump_value, 3);
  // The other pair stays for round 2.
  ASSERT_NE(r.anti_player_able_list.find(0), nullptr);
  EXPECT_EQ(*r.anti_player_able_list.find(0), std::vector<std::string>{"BJ"});
  EXPECT_THAT(view.lines(), Contains("bury 0"));
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->bottom, buried);
}

// A stop in each of the waits of a round ends it at once with no result.
TEST_F(AntiCallRoundTest, AStopInAnyWaitEndsTheRoundWithNoResult) {
  const struct {
    // The text also picks the seat: a row that starts with "a computer" gives seat 1 the RJ, any
    // other row gives the user ♥.
    const char* where;
    double after;  // seconds of the round before the stop
    bool user_presses;
  } cases[] = {
      {"the user's thinking time", 3.5, false},
      {"the pause after the user's pickup", 0.2, true},
      {"the user's burial", 10, true},
      {"a computer seat's pauses", 1.5, false},
  };
  for (const auto& c : cases) {
    set_up_round();
    const bool computer = std::string_view(c.where).starts_with("a computer");
    bots[0].hand = hand_of("RJ RJ 7C 7D");
    // Earlier rows may have changed the hands by a pickup, and set_up_round does not restore them.
    human->hand = cards(USER_HAND);
    able({{computer ? 1 : 0, {computer ? "RJ" : "♥"}}});
    RecordingView v;
    RoundThread t(clock, v);
    outcome.reset();
    bool returned = false;
    t.start([&](const tarnwick::game::RoundControl& control) {
      outcome = anti_calling(seats(), 2, 1, tarnwick::game::RoundControl{control.stop, &v});
      returned = true;
    });
    // These steps take 2.5 seconds before the row's own time starts, so the burial row is stopped
    // at 12.5 seconds.
    if (c.user_presses) {
      ASSERT_TRUE(t.run_for(1.5));
      ASSERT_TRUE(press("♥"));
      ASSERT_TRUE(t.run_for(1));
    }
    t.run_for(c.after);
    // Shows that the stop really falls within a wait; a round already over would prove nothing.
    ASSERT_FALSE(t.done()) << c.where;
    t.request_stop();
    ASSERT_TRUE(t.finish(0)) << c.where;
    // Tells a round that returned without a result from one that never wrote to outcome.
    EXPECT_TRUE(returned);
    EXPECT_FALSE(outcome) << c.where;
  }
}

}  // namespace
