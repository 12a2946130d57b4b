/*
 * Checks how the core enters a table, names and redraws its seats, passes on the management, and
 * shows calls, anti-calls and the other table events. Seats come in two numberings: listings use
 * the server's, while events and the screen use local numbers with the user at 0, so for a user in
 * server seat 2 the server seats 0, 1 and 3 are local 2, 3 and 1. Checks with ElementsAre or a
 * whole list fix the order and number of calls; those with Contains ask only that a call was made.
 */
#include <tarnwick/online/tests/online_table_core_fixture.h>
#include <tarnwick/online/tests/trump_named.h>

#include <testsupport/cards/card_notation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace tarnwick::online {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testsupport::cards;

using testing::OnlineTableCoreTest;

// A join answer enters a table only when it answers the join the user asked for, once.
TEST_F(OnlineTableCoreTest, OnlyAnAnswerToTheUsersOwnJoinEntersATable) {
  // asked_to_join notes the one table the user waits for. Entering it uses the note up, and a
  // refusal or leaving drops it, so an answer that finds no note, or a note for another table,
  // enters nothing.
  const struct {
    const char* name;
    std::function<void(OnlineTableCore&)> run;
    std::vector<std::string> entered;
  } cases[] = {
      {"unsolicited ready", [](OnlineTableCore& c) { c.handle(JoinRequestReady{"t2"}); }, {}},
      {"unsolicited approval",
       [](OnlineTableCore& c) {
         c.handle(JoinRequestResult{true, "H", "t2", true});
       },
       {}},
      {"ready for another table",
       [](OnlineTableCore& c) {
         c.asked_to_join("t2");
         c.handle(JoinRequestReady{"t3"});
       },
       {}},
      {"ready, then a late second ready",
       [](OnlineTableCore& c) {
         c.asked_to_join("t2");
         c.handle(JoinRequestReady{"t2"});
         c.handle(JoinRequestReady{"t2"});
       },
       {"enter_table t2"}},
      {"approval with the seat ready",
       [](OnlineTableCore& c) {
         c.asked_to_join("t2");
         c.handle(JoinRequestResult{true, "H", "t2", true});
       },
       {"enter_table t2"}},
      {"approval to wait, then ready",
       [](OnlineTableCore& c) {
         c.asked_to_join("t2");
         // The last field tells whether the seat is ready. False keeps the request open, so the
         // ready that follows can still enter the table.
         c.handle(JoinRequestResult{true, "H", "t2", false});
         c.handle(JoinRequestReady{"t2"});
       },
       {"enter_table t2"}},
      {"refusal, then a late ready",
       [](OnlineTableCore& c) {
         c.asked_to_join("t2");
         // A refusal names no table, yet it must end the request for t2, or the late ready would
         // bring the user in.
         c.handle(JoinRequestResult{false, "H", std::nullopt, false});
         c.handle(JoinRequestReady{"t2"});
       },
       {}},
      {"ready after leaving the table",
       [](OnlineTableCore& c) {
         c.asked_to_join("t2");
         c.left();
         c.handle(JoinRequestReady{"t2"});
       },
       {}},
  };
  for (const auto& c : cases) {
    testing::RecordingSink s;
    testing::RecordingCommands cmds;
    OnlineTableCore fresh(s, cmds, texts);
    c.run(fresh);
    std::vector<std::string> entered;
    std::copy_if(s.calls.begin(), s.calls.end(), std::back_inserter(entered),
                 [](const std::string& l) { return l.starts_with("enter_table"); });
    EXPECT_EQ(entered, c.entered) << c.name;
  }
}

TEST_F(OnlineTableCoreTest, ATableStateRedrawsOnlyOtherSeatsThatChanged) {
  TableState state;
  state.seats[0] = SeatRecord{"5", "Ann", "a.png", 2};
  state.seats[2] = SeatRecord{"9", "Me", "m.png", 3};  // the user's own seat
  state.seats[3] = SeatRecord{std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  sink.clear();
  table(state);
  // Server seats 0 and 3 are drawn at local seats 2 and 1, in the listing's order. The user's own
  // seat is left out, and the nameless empty seat is named after its server seat, 3.
  EXPECT_THAT(sink.calls, ElementsAre("set_seat 2 Ann a.png 2", "set_seat 1 Player_3 - -"));
  sink.clear();
  // The same listing again draws nothing, not even the empty seat, which a listing that differs
  // elsewhere does draw again further down.
  table(state);
  EXPECT_TRUE(sink.calls.empty());
  // The same user is not redrawn; an empty seat is, from what the table knew of it.
  state.seats[0]->nickname = "Ann again";
  table(state);
  EXPECT_THAT(sink.calls, ElementsAre("set_seat 1 - - -"));
}

TEST_F(OnlineTableCoreTest, TheManagementPassesToTheUserOnlyForItsOwnSeat) {
  // Entering again takes the management from the user and drops the round the fixture has dealt.
  // With no round running, the start control may light as soon as the management arrives.
  core.entered("t1", ServerSeat{2}, false);
  // The last field names the new manager by local number: 3 is another player, 0 in the next
  // update is the user.
  table(SeatUpdate{SeatAction::left, PlayerNo{1}, "Bo", std::nullopt, std::nullopt, PlayerNo{3}});
  EXPECT_FALSE(core.state().is_table_host);
  table(SeatUpdate{SeatAction::left, PlayerNo{3}, "Cy", std::nullopt, std::nullopt, PlayerNo{0}});
  EXPECT_TRUE(core.state().is_table_host);
  EXPECT_THAT(sink.calls, Contains("set_message Cy left the table. You become the table manager."));
  EXPECT_THAT(sink.calls, Contains("set_control start on"));
  // Cy's seat is server seat 1: the empty seat is named after it.
  EXPECT_THAT(sink.calls, Contains("set_seat 3 Player_1 - 1"));
}

TEST_F(OnlineTableCoreTest, AManagerWhoTakesOverMidRoundStartsOnlyTheNextRound) {
  core.entered("t1", ServerSeat{2}, false);
  table(RoundStarted{});
  table(DealStarted{});
  sink.clear();
  // The round is running when the management arrives, so the start control must stay dark, or the
  // user could start a second round inside this one. It lights when RoundEnded comes.
  table(SeatUpdate{SeatAction::left, PlayerNo{3}, "Cy", std::nullopt, std::nullopt, PlayerNo{0}});
  EXPECT_TRUE(core.state().is_table_host);
  EXPECT_THAT(sink.calls, Contains("set_control start off"));
  EXPECT_THAT(sink.calls, Not(Contains("set_control start on")));
  sink.clear();
  table(RoundEnded{EndReason::other, {}});
  EXPECT_THAT(sink.calls, Contains("set_control start on"));
}

TEST_F(OnlineTableCoreTest, EverySeatKeepsANameOfItsOwnAfterAPlayerLeaves) {
  // The user in server seat 2; the host in seat 0 (local 2), empty seats 1 and 3.
  TableState state;
  state.seats[0] = SeatRecord{"5", "Ann", "a.png", 2};
  state.seats[1] = SeatRecord{std::nullopt, "Computer 1", std::nullopt, std::nullopt};
  state.seats[2] = SeatRecord{"9", "Me", "m.png", 3};
  state.seats[3] = SeatRecord{std::nullopt, "Computer 3", std::nullopt, std::nullopt};
  table(state);
  table(SeatUpdate{SeatAction::left, PlayerNo{2}, "Ann", std::nullopt, std::nullopt, PlayerNo{0}});
  // Keeps the last name drawn at each seat, since a later set_seat overwrites an earlier one.
  // Reading by words is enough because the expected names hold no spaces. Seat 0 must be missing
  // from the map: the user's own seat is not drawn.
  std::map<int, std::string> names;
  for (const std::string& call : sink.calls) {
    std::istringstream in(call);
    std::string verb, name;
    int seat = 0;
    if (in >> verb >> seat >> name && verb == "set_seat") names[seat] = name;
  }
  EXPECT_THAT(names, ElementsAre(std::pair<const int, std::string>{1, "Player_3"},
                                 std::pair<const int, std::string>{2, "Player_0"},
                                 std::pair<const int, std::string>{3, "Player_1"}));
  // A later listing of the table shows the empty seat as empty, not as the player who left.
  state.seats[0] = SeatRecord{std::nullopt, "Computer 0", std::nullopt, std::nullopt};
  sink.clear();
  table(state);
  EXPECT_THAT(sink.calls, Contains("set_seat 2 Player_0 - -"));
}

// The table shows a person's seat as theirs only while a person holds it: listed with a user,
// joined, or empty in a listing while the last one known to hold it has not left.
TEST_F(OnlineTableCoreTest, ASeatIsShownAsAPersonsOnlyWhileAPersonHoldsIt) {
  // The user in server seat 2: server seats 0, 1 and 3 are local seats 2, 3 and 1.
  TableState state;
  state.seats[0] = SeatRecord{"5", "Ann", "", 2};
  state.seats[1] = SeatRecord{std::nullopt, "Computer 1", std::nullopt, std::nullopt};
  state.seats[3] = SeatRecord{"7", "Cy", std::nullopt, 1};
  table(state);
  // Listed by local seat: the user's own is not drawn and has no value, Cy sits at 1, Ann at 2,
  // and local 3 is server seat 1, which has a name but no user.
  EXPECT_THAT(sink.person_at, ElementsAre(std::nullopt, true, true, false));
  // Di's leaving comes before her joining and finds the seat empty. It must not cancel the joining
  // that follows, so local seat 3 ends as a person's.
  table(SeatUpdate{SeatAction::left, PlayerNo{3}, "Di", std::nullopt, std::nullopt, std::nullopt});
  table(SeatUpdate{SeatAction::joined, PlayerNo{3}, "Di", std::nullopt, 1, std::nullopt});
  table(SeatUpdate{SeatAction::left, PlayerNo{1}, "Cy", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_THAT(sink.person_at, ElementsAre(std::nullopt, false, true, true));
  // Ann's seat listed empty with no word of her leaving still shows her, as the table knew her.
  state.seats[0] = SeatRecord{std::nullopt, "Computer 0", std::nullopt, std::nullopt};
  // Unlike a seat whose player was reported as leaving, this one keeps its last known person when
  // a listing has it empty.
  sink.clear();
  table(state);
  EXPECT_THAT(sink.calls, Contains("set_seat 2 Ann  2"));
  EXPECT_EQ(sink.person_at[2], true);
}

TEST_F(OnlineTableCoreTest, EachAntiCallOfAnotherPlayerIsToldAndMovesTheTrumpBox) {
  table(CardCalled{false, trump_named("♥"), PlayerNo{1}, "Bo"});
  sink.clear();
  table(AntiCalled{PlayerNo{3}, trump_named("♣"), "Cy"});
  table(AntiCalled{PlayerNo{1}, trump_named("♠"), "Bo"});
  std::vector<std::string> told;
  // Leaves out the sounds and card moves, so the order of message and trump box can be checked
  // exactly. The first mark of set_trump stays a dash, as the host's own suit is not shown before
  // the reveal.
  for (const std::string& call : sink.calls)
    if (call.starts_with("set_message") || call.starts_with("set_trump")) told.push_back(call);
  EXPECT_THAT(told, ElementsAre("set_message Cy anti-called with <♣>.", "set_trump - ♣",
                                "set_message Bo anti-called with <♠>.", "set_trump - ♠"));
  EXPECT_EQ(round().trump_suit, trump_named("♠"));
}

TEST_F(OnlineTableCoreTest, ADissolvedTableIsLeftAndItsLaterEventsMeanNothing) {
  open_play_turn();
  table(TableDissolved{});
  EXPECT_THAT(commands.sent, ElementsAre("stop_game"));
  EXPECT_THAT(sink.calls, Contains("close_turn play"));
  EXPECT_THAT(sink.calls, Contains("leave_dissolved_table Table has been dissolved."));
  EXPECT_EQ(core.state().my_seat_no, std::nullopt);
  EXPECT_FALSE(core.state().is_table_host);
  sink.clear();
  table(CardPlayed{PlayerNo{1}, true, cards("AS")});
  // Without a seat even a turn on the presence channel must open nothing.
  presence(PlayTurn{});
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(OnlineTableCoreTest, TheRoundResultClosesTheTurnAndShowsTheBoundedOutcome) {
  open_play_turn();
  // 1 << 40 is 1099511627776, too large for a 32-bit int. The screen must get the largest such
  // value, 2147483647, and not the low bits, which would be 0.
  presence(RoundResult{true, false, std::int64_t{1} << 40, 4});
  EXPECT_THAT(sink.calls, Contains("close_turn play"));
  EXPECT_THAT(sink.calls, Contains("show_results won 2v2 2147483647 4"));
  EXPECT_FALSE(sink.broken);
}

TEST_F(OnlineTableCoreTest, TextsFollowTheLanguage) {
  // The language is switched while the core is running: each text is looked up when it is shown,
  // so the same chat line comes out in Chinese first and in English after the switch.
  texts.chinese_ = true;
  table(TableNotReady{});
  table(ChatLine{"Ann", "hi"});
  texts.chinese_ = false;
  table(ChatLine{"Ann", "hi"});
  table(CalledCardReveal{trump_named("♦"), trump_named("♦"), PlayerNo{1}});
  EXPECT_THAT(sink.calls, Contains("set_message 牌桌还没有准备好..."));
  EXPECT_THAT(sink.calls, Contains("set_message Ann 说: hi"));
  EXPECT_THAT(sink.calls, Contains("set_message Ann says: hi"));
  EXPECT_THAT(sink.calls, Contains("set_message [reveal_called_card_message]<♦>."));
}

// What each table event asks of the table, for a user in server seat 2 who hosts the table;
// the round's host is local player 1 and the partner local player 3.
TEST_F(OnlineTableCoreTest, EachTableEventAsksTheTableForWhatItShows) {
  const struct {
    const char* name;
    TableRecord record;
    // The whole list of calls, in order. Player 1 hosts with partner 3, so the attacking score
    // clears the labels of seats 0 and 2, while the seats' points 10, 20, 30, 40 go to all but the
    // host's. A throw sounds only when it leads, a tractor also when it follows. The user's own
    // anti-call asks for nothing here, because the presence channel brings it with the cards.
    std::vector<std::string> calls;
  } cases[] = {
      {"a round starts",
       RoundStarted{},
       {"set_message A new round has started!", "set_control start off"}},
      {"a round ends without a call",
       RoundEnded{EndReason::no_call, {}},
       {"set_message No player called card, round ended.", "set_control start on",
        "clear_tricks_later"}},
      {"a baguo round ends",
       RoundEnded{EndReason::baguo, cards("KS 5H")},
       {"set_message [baguo_message]", "set_bottom face_up K♠ 5♥", "set_control start on",
        "clear_tricks_later"}},
      {"the deal ends",
       DealFinished{PlayerNo{2}},
       {"set_control leave on", "set_control reselect on", "play_sound deal_stop",
        "set_bottom none", "move_bottom 2 deal_pick_up"}},
      {"a follower's throw plays no sound",
       CardPlayed{PlayerNo{2}, false, cards("AS KS")},
       {"show_play 2 A♠ K♠"}},
      {"a leader's throw",
       CardPlayed{PlayerNo{2}, true, cards("AS KS")},
       {"show_play 2 A♠ K♠", "play_sound flush"}},
      {"a tractor",
       CardPlayed{PlayerNo{2}, false, cards("3S 3S 4S 4S")},
       {"show_play 2 3♠ 3♠ 4♠ 4♠", "play_sound tractor"}},
      {"a single",
       CardPlayed{PlayerNo{2}, true, cards("AS")},
       {"show_play 2 A♠", "play_sound play_card"}},
      {"the attacking points",
       ScoreTotal{85},
       {"set_attack_score 85", "set_seat_label 0 ", "set_seat_label 2 "}},
      {"the seats' points",
       ScoreUpdate{{10, 20, 30, 40}},
       {"set_seat_label 0 10", "set_seat_label 2 30", "set_seat_label 3 40"}},
      {"another player's anti-call",
       AntiCalled{PlayerNo{2}, trump_named("♥"), "Cy"},
       {"play_sound anti_call", "set_message Cy anti-called with <♥>.", "set_trump - ♥",
        "show_call_card 2 7♥ pair", "set_bottom none", "move_bottom 2 pick_up",
        "play_sound play_card", "move_bottom 2 put_down", "play_sound play_card",
        "set_bottom card_back"}},
      {"the user's own anti-call on the table channel",
       AntiCalled{PlayerNo{0}, trump_named("♥"), "Me"},
       {}},
      {"the host's reveal",
       CalledCardReveal{trump_named("♠"), trump_named("♠"), PlayerNo{1}},
       {"set_calling_buttons off off off off off off", "show_call_card 1 7♠ face_up",
        "set_message [reveal_called_card_message]<♠>.", "set_trump ♠ ♠", "set_hand"}},
      {"a trick starts",
       TrickStarted{},
       {"set_calling_buttons off off off off off off", "clear_tricks", "set_message "}},
      {"the host's side wins", RoundWinner{true}, {"set_message [protect_host_message_s]"}},
      {"a player joins",
       SeatUpdate{SeatAction::joined, PlayerNo{3}, "Di", "d.png", 2, std::nullopt},
       {"set_message Di joined the table.", "set_seat 3 Di d.png 2"}},
  };
  for (const auto& c : cases) {
    testing::RecordingSink s;
    testing::RecordingCommands cmds;
    OnlineTableCore fresh(s, cmds, texts);
    fresh.entered("t1", ServerSeat{2}, true);
    // Host and partner are set before the sink is cleared, since the score labels depend on who
    // plays on which side. No cards are dealt, which is why the reveal's set_hand is empty.
    fresh.handle(TableRecord(CardCalled{false, trump_named("♠"), PlayerNo{1}, "Bo"}));
    fresh.handle(TableRecord(PartnerRevealed{PlayerNo{3}, false, std::nullopt}));
    s.clear();
    fresh.handle(c.record);
    EXPECT_EQ(s.calls, c.calls) << c.name;
    // The user manages this table, yet showing an event must not send a command.
    EXPECT_TRUE(cmds.sent.empty()) << c.name;
  }
}

// The host's call names its suit to the host alone; everyone else sees a card back and a text
// without the suit until the reveal.
TEST_F(OnlineTableCoreTest, ACallTellsItsSuitOnlyToTheHost) {
  // Whether the call was free or assigned is told to the host alone; for another player's call
  // both read the same.
  const struct {
    CardCalled call;
    const char* message;
  } cases[] = {
      {{false, trump_named("♥"), PlayerNo{0}, std::nullopt},
       "You called <♥> and are the host of this round."},
      {{true, trump_named("♥"), PlayerNo{0}, std::nullopt},
       "You are assigned to call <♥> and are the host of this round."},
      {{false, trump_named("♥"), PlayerNo{2}, "Bo"},
       "Bo called a card and is the host of this round."},
      {{true, trump_named("♥"), PlayerNo{2}, "Bo"},
       "Bo called a card and is the host of this round."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    sink.clear();
    // A new deal clears the call of the case before, so each call is the first of its round.
    table(DealStarted{});
    sink.clear();
    table(c.call);
    EXPECT_THAT(sink.calls, Contains(std::string("set_message ") + c.message));
    const bool own = c.call.host_player == THE_USER;
    const auto names_suit = [](const std::string& call) {
      // Searches whole calls and not just the message, so a suit given away by the card or the
      // trump box is found too.
      return call.find("♥") != std::string::npos;
    };
    EXPECT_EQ(std::any_of(sink.calls.begin(), sink.calls.end(), names_suit), own);
    // For another player's call the card lies face down as 7♠ though the call was ♥: the real suit
    // does not even reach the screen.
    EXPECT_THAT(sink.calls,
                Contains(own ? "show_call_card 0 7♥ face_down" : "show_call_card 2 7♠ face_down"));
  }
  texts.chinese_ = true;
  sink.clear();
  table(CardCalled{true, trump_named("♥"), PlayerNo{2}, "Bo"});
  EXPECT_THAT(sink.calls, Contains("set_message Bo 亮牌了，是本轮的庄家。"));
  table(CardCalled{true, trump_named("♥"), PlayerNo{0}, std::nullopt});
  EXPECT_THAT(sink.calls, Contains("set_message 你被分配亮牌 <♥>，是本轮的庄家。"));
}

// An anti-call offer lasts until the round moves on: then the buttons go dark and a press
// sends nothing.
TEST_F(OnlineTableCoreTest, TheAntiCallButtonsCloseWhenTheRoundMovesOn) {
  const struct {
    const char* name;
    TableRecord next;
  } cases[] = {
      {"no anti-call", AntiCallNone{}},
      {"the reveal", CalledCardReveal{trump_named("♠"), trump_named("♠"), PlayerNo{1}}},
      {"the first trick", TrickStarted{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table(CardCalled{false, trump_named("♠"), PlayerNo{1}, "Bo"});
    presence(AntiCallOffer{{trump_named("♥")}});
    sink.clear();
    // Each of these three records ends the offer by itself. The buttons going dark is not enough,
    // so the press below checks that the core refuses the call as well.
    table(c.next);
    EXPECT_THAT(sink.calls, Contains("set_calling_buttons off off off off off off"));
    EXPECT_FALSE(core.call_trump(trump_named("♥")));
  }
  EXPECT_TRUE(commands.sent.empty());
}

TEST_F(OnlineTableCoreTest, AfterTheUsersCallTheDealDoesNotLightTheButtons) {
  presence(CardDealt{cards("7S"), {1, 0, 0, 0, 0, 0}});
  ASSERT_TRUE(core.call_trump(trump_named("♠")));
  // The buttons go dark as soon as the user's call is sent, without waiting for the table to
  // report it.
  EXPECT_EQ(sink.calls.back(), "set_calling_buttons off off off off off off");
  sink.clear();
  // The new counts would allow a call in ♥ as well, but after the user's call the card only joins
  // the hand and no button is set again.
  presence(CardDealt{cards("7S 7H"), {1, 1, 0, 0, 0, 0}});
  EXPECT_THAT(sink.calls, ElementsAre("set_hand 7♠ 7♥", "move_bottom 0 deal_card"));
}

TEST_F(OnlineTableCoreTest, TheOffersQuestionOutlastsTheWaitingNotice) {
  table(CardCalled{false, trump_named("♠"), PlayerNo{1}, "Bo"});
  presence(AntiCallOffer{{trump_named("♥")}});
  // The notice would replace the question while the user still has to answer it, so it is held
  // back as long as the offer is open. Once the anti-call is accepted, the same record is shown.
  table(AntiCallWaiting{});
  EXPECT_THAT(sink.calls, Not(Contains("set_message [wait_anti_call_message]")));
  presence(AntiCallAccepted{
      cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), {}, trump_named("♥"), {trump_named("♥")}});
  table(AntiCallWaiting{});
  EXPECT_EQ(sink.calls.back(), "set_message [wait_anti_call_message]");
}

TEST_F(OnlineTableCoreTest, TheCallingButtonsFollowTheDealOnlyUntilACall) {
  presence(CardDealt{cards("7S"), {1, 2, 0, 1, 1, 2}});
  // The counts 1, 2, 0, 1 give on, off, a dash and on. The last two places stay a dash though
  // their counts are 1 and 2: during the deal they offer no call.
  EXPECT_EQ(sink.calls.front(), "set_calling_buttons on off - on - -");
  table(CardCalled{false, trump_named("♦"), PlayerNo{2}, "Cy"});
  EXPECT_EQ(sink.calls.back(), "set_calling_buttons off off off off off off");
  sink.clear();
  presence(CardDealt{cards("7S 7H"), {2, 2, 2, 2, 2, 2}});
  EXPECT_THAT(sink.calls, ElementsAre("set_hand 7♠ 7♥", "move_bottom 0 deal_card"));
  // The counts stay as they were when the call came; the six twos of the later card are not taken
  // over.
  EXPECT_EQ(round().calling_card_counts, (CallingCounts{1, 2, 0, 1, 1, 2}));
}

}  // namespace
}  // namespace tarnwick::online
