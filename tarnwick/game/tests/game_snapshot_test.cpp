/*
 * Checks the saved form of a round: building the JSON record, reading it back and refusing damaged
 * ones. Each test starts from round_at_third_trick. Reading is split in two steps: read_saved_game
 * validates the record and gives a reason on failure, and restore_saved_game then writes the
 * accepted data into a round.
 */
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/tests/round_testing.h>

#include <rulewright/rules/deck.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace tarnwick::game;
using rulewright::Cards;
using tarnwick::game::testing::round_at_third_trick;
using tarnwick::shell::RoundState;

TEST(GameSnapshot, SeventeenKeysInOrderWithCopiesOfTheRound) {
  RoundState r = round_at_third_trick();
  const Snapshot s = build_game_state(r, "Mei", 1700000000);
  std::vector<std::string> keys;
  for (const auto& [key, value] : s.items()) keys.push_back(key);
  // Compared as lists, so a key in the wrong place fails as well as a missing one.
  EXPECT_EQ(keys, std::vector<std::string>(SNAPSHOT_KEYS.begin(), SNAPSHOT_KEYS.end()));
  EXPECT_EQ(s["game_state_id"], "Tarn5-Mei-1700000000");
  EXPECT_EQ(s["bottom_cards"][0], Snapshot::array({"2", "♠"}));
  // A play is stored as the seat followed by its list of cards, and each card as rank and suit.
  EXPECT_EQ(s["trick_history"][1][0], Snapshot::parse(R"([2, [["8", "♠"]]])"));
  EXPECT_TRUE(s["anti_called_trump"].is_null());
  EXPECT_EQ(s["suit_empty_players"]["♣"], Snapshot::array({3}));
  // The record keeps what it was built from.
  r.trick_history.clear();
  r.suit_empty_players["♠"].push_back(1);
  EXPECT_EQ(s["trick_history"].size(), 2u);
  EXPECT_TRUE(s["suit_empty_players"]["♠"].empty());
  EXPECT_EQ(game_state_id("", 5), "Tarn5--5");
  // A dash in the name is kept as it is, so the id cannot be split reliably at its dashes.
  EXPECT_EQ(game_state_id("a-b", 5), "Tarn5-a-b-5");
}

TEST(GameSnapshot, ASavedRecordReadsBackWhole) {
  const RoundState r = round_at_third_trick();
  // Goes through text, as a stored record would, so types lost in writing would show up here.
  const Snapshot s = Snapshot::parse(build_game_state(r, "Mei", 1).dump());
  std::string problem;
  const std::optional<SavedGame> saved = read_saved_game(s, &problem);
  ASSERT_TRUE(saved) << problem;
  RoundState restored;
  // The total score is handed in by the caller, here 45.
  restore_saved_game(restored, *saved, 45);
  EXPECT_EQ(restored.saved_hands, r.saved_hands);
  EXPECT_EQ(restored.trick_history, r.trick_history);
  EXPECT_EQ(restored.saved_teams, r.saved_teams);
  EXPECT_EQ(restored.suit_empty_players, r.suit_empty_players);
  EXPECT_EQ(restored.saved_trick_winner, 2);
  EXPECT_EQ(restored.total_attack_score, 45);
  EXPECT_EQ(restored.called_suit, "♥");
}

TEST(GameSnapshot, ARecordThatCannotBeResumedIsRefusedWithItsReason) {
  const Snapshot good = build_game_state(round_at_third_trick(), "Mei", 1);
  struct Case {
    const char* what;
    // Each row does one kind of damage to a good record, and the reason is a part of the message
    // expected for it. The card put in three times replaces another one, so the total stays 108
    // and only a count per card can find it.
    std::function<void(Snapshot&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"a key missing", [](Snapshot& s) { s.erase("saved_teams"); }, "missing \"saved_teams\""},
      {"a wrong type", [](Snapshot& s) { s["is_called"] = 1; }, "is_called"},
      {"three hands", [](Snapshot& s) { s["saved_hands"].erase(3); }, "four hands"},
      {"a seat twice in the teams",
       [](Snapshot& s) { s["saved_teams"] = Snapshot::parse("[[1, 3], [0, 1]]"); }, "seat"},
      {"a seat in no team",
       [](Snapshot& s) { s["saved_teams"] = Snapshot::parse("[[1, 3], [0]]"); }, "four seats"},
      {"a card gone", [](Snapshot& s) { s["saved_hands"][0].erase(0); }, "108 cards"},
      {"a card three times", [](Snapshot& s) { s["saved_hands"][0][0] = s["bottom_cards"][0]; },
       "108 cards"},
      {"no card",
       [](Snapshot& s) {
         // The deck has no rank "1", so this fails as a card before any counting of the deck
         // matters.
         s["bottom_cards"][0] = Snapshot::array({"1", "♠"});
       },
       "card"},
      {"a seat out of range", [](Snapshot& s) { s["saved_trick_winner"] = 4; }, "out of range"},
      {"a bad suit", [](Snapshot& s) { s["trump_suit"] = "TRUMP"; }, "trump_suit"},
      {"a short trick", [](Snapshot& s) { s["trick_history"][0].erase(3); }, "four plays"},
  };
  for (const Case& c : cases) {
    // Damage is done to a copy, so that rows do not add up.
    Snapshot s = good;
    c.spoil(s);
    std::string problem;
    EXPECT_FALSE(read_saved_game(s, &problem)) << c.what;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
  }
  // The record must be an object, and the pointer for the reason may be left out.
  EXPECT_FALSE(read_saved_game(Snapshot::array()));
}

}  // namespace
