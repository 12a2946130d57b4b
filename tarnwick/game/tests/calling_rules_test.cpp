/*
 * Checks the rules for calling trump on small hands: what a computer seat calls, who becomes host
 * when it falls to seat order, which buttons the user gets and who may anti-call. Most cases build
 * a seat with seat_with and pass it to one rule. The race test instead lets four threads claim the
 * same guarded round.
 */
#include <tarnwick/game/calling_rules.h>
#include <tarnwick/game/calls.h>
#include <tarnwick/shell/guarded.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace tarnwick::game;
using rulewright::PlayerRecord;
using testsupport::cards;

// Counts each card as it enters the hand, so the hand and the counts agree. The rules need both: a
// call depends on the number of 7s and on the length of the suit.
PlayerRecord seat_with(int id, const char* hand) {
  PlayerRecord seat(id, rulewright::NO_TRUMP_SUIT, "7");
  for (rulewright::Card c : cards(hand)) {
    count_calling_card(seat.calling_card_counts, c);
    seat.hand.push_back(c);
  }
  return seat;
}

TEST(CallingRules, SevensAndJokersAreCountedUnderTheirKeys) {
  const PlayerRecord seat = seat_with(1, "7H 7H RJ 8H 5S BJ");
  EXPECT_EQ(seat.calling_card_counts["♥"], 2);
  EXPECT_EQ(seat.calling_card_counts["RJ"], 1);
  EXPECT_EQ(seat.calling_card_counts["BJ"], 1);
  EXPECT_EQ(seat.calling_card_counts["♠"], 0);
}

TEST(CallingRules, AComputerCallsASuitOfMoreThanFiveCardsWithOneSeven) {
  struct Case {
    const char* hand;
    std::optional<std::string> call;
  };
  // The suit length includes the 7. The last row has six spades but no 7, and its jokers do not
  // make up for that.
  const Case cases[] = {
      {"7H 2H 3H 4H 5H 6H", "♥"},                    // six hearts with the 7
      {"7H 2H 3H 4H 5H", std::nullopt},              // five are not enough
      {"7H 7H 2H 3H 4H 5H 6H", std::nullopt},        // both 7s: never that suit
      {"7S 2S 3S 4S 5S 6S 7H 2H 3H 4H 5H 6H", "♠"},  // the first suit in key order
      {"BJ BJ RJ 2S 3S 4S 5S 6S 8S", std::nullopt},  // jokers never call
  };
  for (const Case& c : cases) EXPECT_EQ(computer_call(seat_with(1, c.hand)), c.call) << c.hand;
}

TEST(CallingRules, TheHostIsAssignedInSeatOrderThenKeyOrder) {
  const PlayerRecord user = seat_with(0, "7D 7D 2S");
  const PlayerRecord right = seat_with(1, "7C 2H");
  const PlayerRecord top = seat_with(2, "7S 7H");
  const PlayerRecord left = seat_with(3, "BJ");
  // The user's two 7D do not count, as exactly one 7 is needed. Seat 1's 7C then comes before the
  // 7s of seat 2.
  EXPECT_EQ(assign_host({&user, &right, &top, &left}), (std::pair<int, std::string>{1, "♣"}));
  EXPECT_EQ(assign_host({&user, &right, &top, &left}).value().first, 1);
  // With one 7D and one 7H in the same seat, ♥ wins because its key comes before ♦.
  const PlayerRecord user_one = seat_with(0, "7D 7H");
  EXPECT_EQ(assign_host({&user_one, &right, &top, &left}), (std::pair<int, std::string>{0, "♥"}));
  const PlayerRecord none = seat_with(0, "7D 7D BJ RJ");
  EXPECT_FALSE(assign_host({&none, &none, &none, &none}));
}

TEST(CallingRules, TheUsersButtonsFollowTheSevensHeld) {
  // Each state is an optional "disabled" flag: false enables the button, true disables it, and no
  // value means that no 7 of that suit is held.
  const auto states = calling_button_states(seat_with(0, "7S 7H 7H 2C").calling_card_counts);
  EXPECT_EQ(states[0], false);  // one 7: enabled
  EXPECT_EQ(states[1], true);   // both: disabled again
  EXPECT_EQ(states[2], std::nullopt);
  EXPECT_EQ(states[3], std::nullopt);
}

TEST(CallingRules, OnlyTheFirstCallStandsWhenCallersRace) {
  tarnwick::shell::Guarded<tarnwick::shell::RoundState> round;
  std::atomic<int> winners{0};
  std::vector<std::thread> callers;
  for (int seat = 0; seat < 4; ++seat) {
    callers.emplace_back([&, seat] {
      // The check and the claim happen inside one with(), so no other caller can come between
      // them. Which seat wins is open; the test counts winners only.
      if (round.with([&](auto& r) { return claim_call(r, seat, "♠"); })) ++winners;
    });
  }
  for (auto& t : callers) t.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_TRUE(round.get().is_called);
}

TEST(CallingRules, AntiCallersComeInTheOrderAskedWithTheirPairs) {
  const PlayerRecord s0 = seat_with(0, "7S 7H 7C 7D");  // one of each: no entry
  const PlayerRecord s1 = seat_with(1, "7S 7S BJ BJ");
  const PlayerRecord s2 = seat_with(2, "RJ RJ");
  const PlayerRecord s3 = seat_with(3, "7D 7D");
  // The first list gives the order of asking, while the seats stay indexed by number. Seat 0 is
  // asked second but has no pair, so three entries remain.
  const auto able = anti_able_list({3, 0, 1, 2}, {&s0, &s1, &s2, &s3}).entries();
  using Entry = tarnwick::shell::AntiPlayerAbleList::Entry;
  ASSERT_EQ(able.size(), 3u);
  EXPECT_EQ(able[0], (Entry{3, {"♦"}}));
  EXPECT_EQ(able[1], (Entry{1, {"♠", "BJ"}}));
  EXPECT_EQ(able[2], (Entry{2, {"RJ"}}));
}

}  // namespace
