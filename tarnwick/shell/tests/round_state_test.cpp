/*
 * Checks the plain data the shell keeps for a table and a round: start values, look-up tables,
 * default seats, player records read from a profile, index clamping and the reset between rounds.
 * The tests build these values directly, without a server or an AppState. Where a bad profile
 * value must be reported, a log capture shows that the message names the field.
 */
#include <tarnwick/shell/round_state.h>
#include <tarnwick/shell/table_state.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

namespace {

using tarnwick::shell::PlayerRecords;

TEST(RoundState, StartValuesAndLookUpTables) {
  const tarnwick::shell::RoundState round;
  EXPECT_FALSE(round.called_suit);
  EXPECT_EQ(round.anti_called_trump_value, 0);
  EXPECT_TRUE(round.trick_history.empty());
  EXPECT_FALSE(round.saved_hands);

  EXPECT_EQ(tarnwick::shell::suit_icon(std::nullopt), "empty.png");
  EXPECT_EQ(tarnwick::shell::suit_icon("BJ"), "BJ2.png");
  EXPECT_EQ(tarnwick::shell::suit_icon("RJ"), "RJ2.png");
  EXPECT_EQ(tarnwick::shell::suit_icon("♦"), "diamond.png");
  // suit_index counts from 1, while the order list below starts at 0: the spade has index 1 but
  // stands at position 0.
  EXPECT_EQ(tarnwick::shell::suit_index("♠"), 1);
  EXPECT_EQ(tarnwick::shell::suit_index("♦"), 4);
  const auto& order = tarnwick::shell::suit_and_jokers();
  EXPECT_EQ(order[0], "♠");
  EXPECT_EQ(order[4], "BJ");
  EXPECT_EQ(order[5], "RJ");
}

TEST(TableSeats, DefaultSeatsAreFreshRecords) {
  tarnwick::shell::SeatTable table = tarnwick::shell::table_seats_default();
  const auto& seat = (*table)["2"];
  EXPECT_TRUE(seat["user_id"].is_null());
  EXPECT_EQ(seat["nickname"], "Player_2");
  EXPECT_EQ(seat["avatar"], "avatar_48.png");
  EXPECT_TRUE(seat["title_level"].is_null());
  EXPECT_EQ(table->begin().key(), "0");
  (*table)["2"]["nickname"] = "Mei";
  // The change above went into the first table. A new call must still give "Player_2", so the
  // defaults cannot be one shared object.
  EXPECT_EQ((*tarnwick::shell::table_seats_default())["2"]["nickname"], "Player_2");
}

TEST(PlayerRecords, FromProfileWithDefaultsAndTypeChecks) {
  // Comparing the dumped text fixes the order of the keys as well as the default values.
  EXPECT_EQ(tarnwick::shell::to_record(PlayerRecords{}).dump(),
            R"({"current_level":1,"current_exp":0,"next_level_exp":150,"current_title_level":0,)"
            R"("total_winning_rounds":0,"total_losing_rounds":0,"best_winning_score":0,)"
            R"("worst_losing_score":0})");
  PlayerRecords level7;
  level7.current_level = 7;
  // Keys that are not part of the records, such as the nickname, are ignored, and fields the
  // profile lacks keep their defaults.
  EXPECT_EQ(tarnwick::shell::records_from_profile({{"current_level", 7}, {"nickname", "x"}}),
            level7);
  testsupport::LogCapture cap;
  // The text "7" is not converted: the field falls back to its default of 1 and the log names it.
  EXPECT_EQ(tarnwick::shell::records_from_profile({{"current_level", "7"}}), PlayerRecords{});
  EXPECT_TRUE(cap.contains("current_level"));
  // A whole number written as a float is that number.
  PlayerRecords from_floats;
  from_floats.next_level_exp = 120;
  from_floats.worst_losing_score = -35;
  EXPECT_EQ(tarnwick::shell::records_from_profile(
                nlohmann::json::parse(R"({"next_level_exp": 120.0, "worst_losing_score": -35.0})")),
            from_floats);
  // Out of range is as wrong as a text: the default, never a wrapped-around number.
  for (const char* profile :
       {R"({"current_level": 18446744073709551615})", R"({"current_level": 9223372036854775808})",
        R"({"current_level": 2147483648})", R"({"current_level": -2147483649})",
        R"({"current_level": 1e300})", R"({"current_level": 7.5})"}) {
    // Cleared each time, so that a message from an earlier profile cannot satisfy the check below.
    // 2147483648 and -2147483649 lie just one step outside a 32-bit int, and 7.5 is refused rather
    // than rounded.
    cap.clear();
    EXPECT_EQ(tarnwick::shell::records_from_profile(nlohmann::json::parse(profile)),
              PlayerRecords{})
        << profile;
    EXPECT_TRUE(cap.contains("current_level")) << profile;
  }
  // An empty or null profile gives no records at all, unlike a wrong value, which gives defaults.
  // A caller can then keep what it has.
  EXPECT_FALSE(tarnwick::shell::records_from_profile(nlohmann::json::object()));
  EXPECT_FALSE(tarnwick::shell::records_from_profile(nullptr));
}

// Too large an index gives the last entry (5 of 5 becomes 4) and a negative one the first. An
// empty table gives 0 as well, which is not a valid position there, so a caller has to check for
// emptiness itself.
TEST(ClampIndex, KeepsIndexesInsideTheTable) {
  for (const auto& [index, size, expected] :
       std::vector<std::tuple<long long, std::size_t, std::size_t>>{
           {0, 5, 0}, {4, 5, 4}, {5, 5, 4}, {1000, 5, 4}, {-1, 5, 0}, {3, 0, 0}})
    EXPECT_EQ(tarnwick::shell::clamp_index(index, size), expected) << index << "/" << size;
}

TEST(RoundState, TheResetKeepsOnlyWhatTheNextRoundSets) {
  // Fills fields that the reset must clear next to fields that it must leave, each with a value
  // other than its start value, so that both outcomes can be seen.
  tarnwick::shell::RoundState round;
  round.saved_hands.emplace();
  round.trick_history.resize(3);
  round.is_game_over = true;
  round.host_player = 2;
  round.host_partner = 1;
  round.total_attack_score = 95;
  round.defense_team = {2};
  round.trump_suit = "♥";
  round.is_auto_play = true;
  tarnwick::shell::clear_round_state(round);
  EXPECT_FALSE(round.saved_hands);
  EXPECT_TRUE(round.trick_history.empty());
  EXPECT_FALSE(round.is_game_over);
  EXPECT_FALSE(round.host_player);
  EXPECT_FALSE(round.host_partner);
  EXPECT_EQ(round.total_attack_score, 0);
  // The team, the trump suit and the auto-play switch survive the reset. Code that starts a round
  // must set the first two itself, or those of the last round stay in force.
  EXPECT_EQ(round.defense_team, std::vector<int>{2});
  EXPECT_EQ(round.trump_suit, "♥");
  EXPECT_TRUE(round.is_auto_play);
}

}  // namespace
