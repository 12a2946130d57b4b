/*
 * Plays one round's decisions through the table core and the real channel commands, and compares
 * what reaches a fake table channel. The round's events are handed straight to the core, and each
 * one sets up the decision that follows: the deal before the call, the bottom before the burial,
 * the turn before the play.
 */
#include <tarnwick/online/channel_commands.h>
#include <tarnwick/online/online_table_core.h>

#include <tarnwick/online/tests/recording_sink.h>
#include <tarnwick/online/tests/trump_named.h>

#include <services/livewire/tests/channel_fixture.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::online {
namespace {

using livewire::testing::FakeChannel;
using livewire::testing::LIMIT;
using testsupport::cards;

class ChannelCommandsTest : public livewire::testing::ChannelFixture {};

// The user in server seat 3 decides a round's calls, burial and play: the frames go out in the
// server's seat numbers and in their exact text.
TEST_F(ChannelCommandsTest, TheTablesDecisionsGoOutAsTheirExactFrames) {
  auto ws = table();
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 1, LIMIT));
  // The frame sent on connecting is waited for and then forgotten, so only the four frames of the
  // decisions are compared.
  channels->clear_record();

  testing::RecordingSink sink;
  testing::NamedTexts texts;
  ChannelCommands commands(*ws);
  OnlineTableCore core(sink, commands, texts);
  core.entered("42", ServerSeat{3}, false);
  core.handle(TableRecord(DealStarted{}));
  ASSERT_TRUE(core.call_trump(trump_named("♥")));
  core.handle(TableRecord(CardCalled{false, trump_named("♥"), PlayerNo{0}, std::nullopt}));
  // The ten cards include the 7 of hearts, with calling card counts of 0 for spades and 1 for
  // hearts. Burying that 7 brings hearts to 0 in the expected frame, and the four empty counts are
  // not sent.
  core.handle(
      PresenceRecord(BottomTaken{cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"),
                                 true,
                                 {0, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));
  ASSERT_TRUE(core.confirm_burial(cards("7H 2S 3S 4S 5S 6S 8S 9S")));
  PlayTurn turn;
  turn.saved_hands[0] = cards("10S AD");
  core.handle(PresenceRecord(turn));
  ASSERT_TRUE(core.confirm_play(cards("AD")));
  // Comes last because it clears the table's id, after which the core ignores table events.
  core.handle(TableRecord(TableDissolved{}));

  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 4, LIMIT));
  // The strings are raw, so each suit is expected as a backslash escape in plain ASCII. The order
  // of the members and of the frames counts too.
  EXPECT_EQ(
      channels->texts(FakeChannel::table),
      (std::vector<std::string>{
          R"({"type":"call_card","suit":"\u2665","seat_no":3})",
          R"({"type":"put_down_bottom","is_baguo":true,"bottom_cards":[["7","\u2665"],["2","\u2660"],["3","\u2660"],["4","\u2660"],["5","\u2660"],["6","\u2660"],["8","\u2660"],["9","\u2660"]],"calling_card_counts":{"\u2660":0,"\u2665":0}})",
          R"({"type":"play_cards","cards_played":[["A","\u2666"]]})", R"({"type":"stop_game"})"}));
}

}  // namespace
}  // namespace tarnwick::online
