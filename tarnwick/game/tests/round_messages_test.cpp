/*
 * Pins the exact sentences a round shows its players, in English and in Chinese. One table pairs
 * the text a message function returns with the full sentence expected, and one loop compares them,
 * so a changed space or full stop fails. An empty name addresses the user as "You" or "你", which
 * in English also changes the verb from "is" to "are".
 */
#include <tarnwick/game/round_messages.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::game;

TEST(RoundMessages, ReadAsWrittenByHandInBothLanguages) {
  const struct {
    std::string got;
    const char* expected;
  } cases[] = {
      {call_message(false, "", "Spades"), "You called Spades and are the host of this round."},
      {call_message(false, seat_display_name("Bot ", 1), "Hearts"),
       "Bot 1 called Hearts and is the host of this round."},
      {call_message(true, "", "黑桃"), "你亮了黑桃，是本轮的庄家。"},
      {call_message(true, seat_display_name("电脑", 2), "红桃"), "电脑2亮了红桃，是本轮的庄家。"},
      {assigned_host_message(false, ""), "You are made the host of this round."},
      {assigned_host_message(false, "Bot 3"), "Bot 3 is made the host of this round."},
      {assigned_host_message(true, "电脑3"), "电脑3被指定为本轮的庄家。"},
      {anti_call_message(false, "Bot 3", "Small Joker"), "Bot 3 anti-called with Small Joker."},
      {anti_call_message(false, "", "Clubs"), "You anti-called with Clubs."},
      {anti_call_message(true, "", "梅花"), "你反主了梅花。"},
      {called_suit_message(false, "The called suit is ", "Spades"), "The called suit is Spades."},
      {called_suit_message(true, "叫牌花色是", "黑桃"), "叫牌花色是黑桃。"},
      {rounds_played_message(false, 1), "Played 1 round."},
      {rounds_played_message(false, 2), "Played 2 rounds."},
      {rounds_played_message(true, 1), "第1局结束了。"},
  };
  // One side is a std::string, so EXPECT_EQ compares contents, not pointers.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
