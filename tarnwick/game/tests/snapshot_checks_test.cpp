/*
 * Checks that a saved game is refused when its parts contradict each other, and that the reason is
 * reported. A valid snapshot is built once, and each row spoils a copy of it in one way and names
 * a phrase the reported problem must contain. The second test makes sure that a consistent
 * anti-call is still accepted.
 */
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/snapshot_checks.h>
#include <tarnwick/game/tests/round_testing.h>

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace {

using namespace tarnwick::game;
using tarnwick::game::testing::round_at_third_trick;

// Records that pass every type and card-count check but no round could leave: each loaded and
// played to "game over" before.
TEST(SnapshotChecks, ARecordNoRoundCouldLeaveIsRefusedWithItsReason) {
  const Snapshot good = build_game_state(round_at_third_trick(), "Mei", 1);
  struct Case {
    const char* what;
    // Changes the copy in place. The edits that touch cards move them instead of adding or
    // dropping any, so a plain count of the cards cannot be what refuses the record.
    std::function<void(Snapshot&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"hands of 89/1/1/1",
       [](Snapshot& s) {
         // Seats 1 to 3 each give 22 of their 23 cards to seat 0, which ends with 23 + 66 = 89.
         for (std::size_t seat = 1; seat < 4; ++seat)
           while (s["saved_hands"][seat].size() > 1) {
             s["saved_hands"][0].push_back(s["saved_hands"][seat].back());
             s["saved_hands"][seat].erase(s["saved_hands"][seat].size() - 1);
           }
       },
       "one size"},
      {"one card moved to another hand",
       [](Snapshot& s) {
         // Copied before it is erased; the hands become 24 and 22 cards.
         s["saved_hands"][2].push_back(s["saved_hands"][1][0]);
         s["saved_hands"][1].erase(0);
       },
       "one size"},
      {"a trick of four plays by one seat",
       [](Snapshot& s) {
         for (auto& play : s["trick_history"][0]) play[0] = 1;
       },
       "two plays of one seat"},
      {"a play larger than the lead",
       [](Snapshot& s) {
         // The second play of the first trick is seat 2's, so the extra card comes from that
         // seat's own hand: two cards now follow a lead of one.
         s["trick_history"][0][1][1].push_back(s["saved_hands"][2][0]);
         s["saved_hands"][2].erase(0);
       },
       "another size than the lead"},
      {"an empty trick",
       [](Snapshot& s) {
         // Each seat takes its card back: the hands stay of one size.
         for (auto& play : s["trick_history"][1]) {
           // Every hand grows from 23 to 24 cards, so the check on equal hands still passes and
           // the empty plays are what is left to refuse.
           for (const auto& card : play[1]) s["saved_hands"][play[0].get<int>()].push_back(card);
           play[1] = Snapshot::array();
         }
       },
       "empty play"},
      {"a joker trump without an anti-call", [](Snapshot& s) { s["trump_suit"] = "RJ"; },
       "neither the called nor the anti-called"},
      {"another suit than the one called", [](Snapshot& s) { s["trump_suit"] = "♠"; },
       "neither the called nor the anti-called"},
      {"200 points for every seat",
       [](Snapshot& s) {
         s["saved_scores"] = {200, 200, 200, 200};
       },
       "points of the finished tricks"},
      {"points moved from one seat's to nowhere",
       [](Snapshot& s) { s["saved_scores"][0] = s["saved_scores"][0].get<int>() + 5; },
       "points of the finished tricks"},
      {"the host his own partner",
       [](Snapshot& s) {
         const int host = s["host_player"].get<int>();
         s["saved_partners"][static_cast<std::size_t>(host)] = {host};
       },
       "its own partner"},
      {"another trump rank", [](Snapshot& s) { s["trump_rank"] = "2"; }, "trump rank"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row keeps one row's damage out of the next.
    Snapshot s = good;
    c.spoil(s);
    std::string problem;
    EXPECT_FALSE(read_saved_game(s, &problem)) << c.what;
    // Looks for a part of the message, so the wording around the phrase may change.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(SnapshotChecks, AnAntiCalledTrumpIsOneTheRoundCouldHave) {
  Snapshot s = build_game_state(round_at_third_trick(), "Mei", 1);
  // The three fields belong together: a joker as trump is accepted here because the anti-call
  // names the same joker.
  s["is_anti_called"] = true;
  s["anti_called_trump"] = "BJ";
  s["trump_suit"] = "BJ";
  std::string problem;
  EXPECT_TRUE(read_saved_game(s, &problem)) << problem;
}

}  // namespace
