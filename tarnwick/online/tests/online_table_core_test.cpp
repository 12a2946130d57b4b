/*
 * Feeds the table core with records of its two channels and with the user's decisions, then checks
 * what it asks of the screen, which commands it sends and what state it keeps. Presence records
 * bring the user's own cards and turns, table records what the table as a whole is told. The
 * server may deliver the two in either order, so several tests play a pair of events both ways. A
 * decision returns true when its command went out. Tests that need another starting point build a
 * core with a sink and command recorder of its own.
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

// Plays the same first card of a deal twice with a full round between, and compares both the calls
// on the sink and the round's values. A value that outlived DealStarted would show in one of the
// two.
TEST_F(OnlineTableCoreTest, ANewDealAtTheSameTableResetsEveryRoundValue) {
  const auto first_deal = [&] {
    table(DealStarted{});
    sink.clear();
    presence(CardDealt{cards("7S 7H"), {1, 2, std::nullopt, std::nullopt, 1, 1}});
    return sink.calls;
  };
  const auto first = first_deal();
  // A whole round's worth of values.
  table(CardCalled{false, trump_named("♠"), PlayerNo{1}, "Bo"});
  table(AntiCalled{PlayerNo{3}, trump_named("BJ"), "Cy"});
  table(CalledCardReveal{trump_named("♠"), trump_named("BJ"), PlayerNo{1}});
  table(PartnerRevealed{PlayerNo{2}, false, std::nullopt});
  presence(AntiCallOffer{{trump_named("♥")}});
  open_burial_turn(true);
  open_play_turn();
  table(ScoreTotal{95});
  table(ShowBottom{cards("KS KS")});
  ASSERT_NE(round(), RoundValues{});

  const auto second = first_deal();
  EXPECT_EQ(second, first) << "the second round's deal plays like the first";
  // The expected round is built up from the defaults, so a field left over from the first round
  // fails the comparison. The hand is copied from the state and proves nothing here; the set_hand
  // calls in the two lists above cover it.
  RoundValues fresh;
  fresh.phase = RoundPhase::dealing;
  fresh.calling_card_counts = {1, 2, std::nullopt, std::nullopt, 1, 1};
  fresh.hand = round().hand;
  EXPECT_EQ(round(), fresh);
  EXPECT_FALSE(core.state().turn);
  EXPECT_TRUE(commands.sent.empty());
}

// The reveal can arrive while the user is choosing cards. It labels the partner's seat, but the
// turn must stay open and still take a play, or the user would lose the chance to choose.
TEST_F(OnlineTableCoreTest, PartnerRevealedNeverTouchesTheUsersTurn) {
  open_play_turn();
  sink.clear();
  table(PartnerRevealed{PlayerNo{1}, false, std::nullopt});
  EXPECT_TRUE(turn_open(TurnKind::play));
  EXPECT_THAT(sink.calls, Not(Contains("close_turn play")));
  EXPECT_TRUE(commands.sent.empty());
  EXPECT_THAT(sink.calls, Contains("set_seat_label 1 [player_partner_text_1]"));
  EXPECT_TRUE(core.confirm_play(cards("AS")));
  EXPECT_THAT(commands.sent, ElementsAre("play_cards A♠"));
}

// One against three has no partner to name: the first field is empty, the flag is true and the
// last field gives the host, whose seat gets the second partner text.
TEST_F(OnlineTableCoreTest, PartnerRevealedOneAgainstThreeMarksTheHost) {
  table(PartnerRevealed{std::nullopt, true, PlayerNo{3}});
  EXPECT_THAT(sink.calls, Contains("set_seat_label 3 [player_partner_text_2]"));
  EXPECT_EQ(round().host_partner, std::nullopt);
}

// Sending a play ends the turn at once, before any report of it has come. The second confirm fails
// though K♠ is in the hand, so a double press cannot send two plays.
TEST_F(OnlineTableCoreTest, OnePlayGoesOutPerTurn) {
  open_play_turn();
  EXPECT_TRUE(core.confirm_play(cards("AS")));
  EXPECT_FALSE(core.confirm_play(cards("KS")));
  EXPECT_THAT(commands.sent, ElementsAre("play_cards A♠"));
  EXPECT_FALSE(core.state().turn);
}

// Once the table's channel has given up, a decision reaches nobody: the user is told, the turn
// stays open and nothing counts as sent.
TEST_F(OnlineTableCoreTest, DecisionsForATableOutOfReachAreToldAndNotSent) {
  commands.reachable_ = false;
  // The order matters, as all three run on one core: the bottom is taken while the deal still
  // runs, and open_play_turn then starts a trick, after which a bottom would open no burial turn.
  const std::vector<std::pair<const char*, std::function<bool()>>> decisions = {
      {"burial",
       [&] {
         open_burial_turn();
         return core.confirm_burial(cards("2S 3S 4S 5S 6S 8S 9S 10S"));
       }},
      {"play",
       [&] {
         open_play_turn();
         return core.confirm_play(cards("AS"));
       }},
      {"call", [&] { return core.call_trump(trump_named("♠")); }},
  };
  for (const auto& [name, decide] : decisions) {
    SCOPED_TRACE(name);
    sink.clear();
    EXPECT_FALSE(decide());
    EXPECT_THAT(sink.calls, Contains("set_message The table cannot be reached: nothing was sent."));
  }
  EXPECT_TRUE(commands.sent.empty());
  // The burial comes before the trick play; the turn to play stays open.
  EXPECT_TRUE(turn_open(TurnKind::play));
  // No report will come for a play that was not sent, so it must not be counted as one still
  // awaited.
  EXPECT_EQ(round().plays_unreported, 0);
}

// Refused are a card not held, a card held once but asked for twice, and an empty play. The second
// shows that copies are counted, not just looked up. A refusal leaves the turn open, so the user
// can choose again.
TEST_F(OnlineTableCoreTest, APlayMustBeCardsOfTheHand) {
  open_play_turn("AS KS");
  EXPECT_FALSE(core.confirm_play(cards("QH")));
  EXPECT_FALSE(core.confirm_play(cards("AS AS")));
  EXPECT_FALSE(core.confirm_play(cards("")));
  EXPECT_TRUE(commands.sent.empty());
  EXPECT_TRUE(turn_open(TurnKind::play));
}

TEST_F(OnlineTableCoreTest, ANewTurnEndsTheOldOne) {
  open_play_turn();
  const auto first = core.state().turn->number;
  sink.clear();
  // The phase is already play here, so open_play_turn sends the turn alone, and the three calls
  // below are its whole effect.
  open_play_turn();
  // The old turn must close before the new one opens: the other way round, the close would follow
  // the opening and end the turn just shown.
  EXPECT_THAT(sink.calls, ElementsAre("set_hand A♠ K♠ 2♥", "close_turn play", "open_turn play 60"));
  EXPECT_GT(core.state().turn->number, first);
  EXPECT_TRUE(core.confirm_play(cards("KS")));
  EXPECT_FALSE(core.confirm_play(cards("AS")));
  EXPECT_EQ(commands.sent.size(), 1u);
}

// The user sent nothing, so a report of player 0's card tells of a play the server made. It takes
// 2♥ from the hand and closes the turn, and a press that comes after it must send nothing.
TEST_F(OnlineTableCoreTest, TheServersPlayForTheUserEndsThePlayTurn) {
  open_play_turn("AS KS 2H");
  table(CardPlayed{PlayerNo{0}, true, cards("2H")});
  EXPECT_FALSE(core.state().turn);
  EXPECT_THAT(sink.calls, Contains("close_turn play"));
  EXPECT_EQ(round().hand, cards("AS KS"));
  EXPECT_FALSE(core.confirm_play(cards("AS")));
  EXPECT_TRUE(commands.sent.empty());
}

// The table channel reports the user's play, the presence channel opens the next turn: in either
// order the next turn stays open and the hand loses the played card once.
// The user's lead opens on the presence channel, its trick's start comes on the table channel:
// in either order the message line ends with the turn's notice.
TEST_F(OnlineTableCoreTest, ALeadsNoticeOutlastsTheStartOfItsTrick) {
  const std::string notice =
      "set_message If taking more than one minute, server will play for you.";
  for (const bool turn_first : {false, true}) {
    SCOPED_TRACE(turn_first ? "the turn first" : "the trick's start first");
    open_play_turn();
    ASSERT_TRUE(core.confirm_play(cards("2H")));
    table(CardPlayed{PlayerNo{0}, true, cards("2H")});
    sink.clear();
    // The phase is play in both runs by now, so open_play_turn adds no TrickStarted of its own,
    // and the one sent here is the only one.
    if (!turn_first) table(TrickStarted{});
    open_play_turn("AS KS");
    if (turn_first) table(TrickStarted{});
    ASSERT_TRUE(turn_open(TurnKind::play));
    std::vector<std::string> messages;
    for (const auto& call : sink.calls)
      if (call.starts_with("set_message") || call.starts_with("open_turn"))
        messages.push_back(call);
    // TrickStarted normally empties the message line. After the turn has opened that would wipe
    // the notice, so the notice is set again in place of the empty text. In the other order the
    // line is emptied before the turn opens, and nothing needs repeating.
    if (turn_first) {
      EXPECT_THAT(messages, ElementsAre("open_turn play 60", notice));
    } else {
      EXPECT_THAT(messages, ElementsAre("set_message ", "open_turn play 60"));
    }
  }
}

// The first half has the report before the next turn, the second half the turn before the report.
// There the new hand K♠ already lacks the played 8♦, so the late report must neither close the
// turn nor take a card again.
TEST_F(OnlineTableCoreTest, TheReportOfASentPlayRacesTheNextTurn) {
  open_play_turn("8D 8D KS");
  ASSERT_TRUE(core.confirm_play(cards("8D")));
  table(CardPlayed{PlayerNo{0}, false, cards("8D")});
  EXPECT_EQ(round().hand, cards("KS 8D"));  // in the hand's order
  open_play_turn("8D KS");
  EXPECT_TRUE(turn_open(TurnKind::play));

  ASSERT_TRUE(core.confirm_play(cards("8D")));
  open_play_turn("KS");  // the next turn first
  table(CardPlayed{PlayerNo{0}, false, cards("8D")});
  EXPECT_TRUE(turn_open(TurnKind::play));
  EXPECT_EQ(round().hand, cards("KS"));
  EXPECT_TRUE(core.confirm_play(cards("KS")));
}

// The server played for the user at the time-out, and the table channel reports it after the
// presence channel has opened the user's next turn: that turn stays open, with its hand.
TEST_F(OnlineTableCoreTest, TheReportOfTheServersPlayRacesTheNextTurn) {
  // In the first two cases the report's lead flag disagrees with the open turn, which shows that
  // it is about an earlier trick. In the third both say that the user leads, so only the hand,
  // which no longer holds 2♥, can tell that the report is old.
  const struct {
    const char* name;
    bool leads;                    // the user led the trick the report is of
    const char* hand;              // the next turn's hand, without the played card
    std::vector<TrickPlay> trick;  // before the user in the next trick
  } cases[] = {
      {"the user led, another leads next", true, "AS KS", {{PlayerNo{3}, cards("QS")}}},
      {"another led, the user leads next", false, "AS KS", {}},
      {"the user led both, the played card gone", true, "AS KS", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open_play_turn("AS KS 2H");
    PlayTurn next;
    next.saved_hands[0] = cards(c.hand);
    next.trick = c.trick;
    presence(next);
    table(CardPlayed{PlayerNo{0}, c.leads, cards("2H")});
    EXPECT_TRUE(turn_open(TurnKind::play));
    EXPECT_EQ(round().hand, cards(c.hand));
    EXPECT_TRUE(core.confirm_play(cards("AS")));
    // Reports the user's own A♠, so the next case starts with no play awaited. The user led it
    // when the turn came with no cards of others in the trick.
    table(CardPlayed{PlayerNo{0}, c.trick.empty(), cards("AS")});
  }
  EXPECT_THAT(commands.sent, ElementsAre("play_cards A♠", "play_cards A♠", "play_cards A♠"));
}

// The time-out brings the hand that is left: of ten cards eight are buried, and 7♥ and A♦ remain.
// A burial by the user is refused from then on, even one naming those same eight cards.
TEST_F(OnlineTableCoreTest, TheBottomTimeOutEndsTheBurialTurn) {
  open_burial_turn();
  presence(BottomTimedOut{cards("7H AD")});
  EXPECT_FALSE(core.state().turn);
  EXPECT_THAT(sink.calls, Contains("close_turn burial"));
  EXPECT_FALSE(core.confirm_burial(cards("2S 3S 4S 5S 6S 8S 9S 10S")));
  EXPECT_TRUE(commands.sent.empty());
}

TEST_F(OnlineTableCoreTest, OneBurialGoesOutAndCarriesTheBaguoDecision) {
  table(CardCalled{false, trump_named("♥"), PlayerNo{0}, std::nullopt});
  open_burial_turn(true);
  const auto buried = cards("7H 2S 3S 4S 5S 6S 8S 9S");
  // Two cards are too few, as a burial takes eight. The refusal must keep the turn open, or the
  // next confirm could not succeed.
  EXPECT_FALSE(core.confirm_burial(cards("2S 3S")));
  EXPECT_TRUE(core.confirm_burial(buried));
  EXPECT_FALSE(core.confirm_burial(buried));
  // The word baguo follows the flag the bottom was taken with. The bottom came with the counts 0 1
  // 0 0 0 0; with 7♥ among the buried cards, the command goes out with six zeros.
  EXPECT_THAT(commands.sent,
              ElementsAre("put_down_bottom baguo 7♥ 2♠ 3♠ 4♠ 5♠ 6♠ 8♠ 9♠ | 0 0 0 0 0 0"));
  EXPECT_EQ(round().hand, cards("10S AD"));
  EXPECT_EQ(round().bottom_cards, buried);
  EXPECT_THAT(sink.calls, Contains("move_bottom 0 put_down"));
}

// Player 1 made the first call, but after the anti-call it is the user who holds the ten cards and
// buries eight. The bottom must therefore move from seat 0; going by the first caller would move
// it from seat 1.
TEST_F(OnlineTableCoreTest, AfterTheUsersAntiCallTheBottomLeavesTheUsersSeat) {
  table(CardCalled{false, trump_named("♠"), PlayerNo{1}, "Bo"});
  presence(AntiCallAccepted{
      cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), {}, trump_named("♥"), {trump_named("♥")}});
  ASSERT_TRUE(turn_open(TurnKind::burial));
  sink.clear();
  EXPECT_TRUE(core.confirm_burial(cards("2S 3S 4S 5S 6S 8S 9S 10S")));
  EXPECT_THAT(sink.calls, Contains("move_bottom 0 put_down"));
  EXPECT_THAT(sink.calls, Not(Contains("move_bottom 1 put_down")));
  EXPECT_EQ(round().trump_suit, trump_named("♥"));
}

// As the round's first call a suit is accepted and BJ is not. Once another player has called, a
// press sends something only after an offer, and then as an anti-call.
TEST_F(OnlineTableCoreTest, TrumpCallsGoOutWithTheUsersServerSeat) {
  EXPECT_FALSE(core.call_trump(trump_named("BJ")));
  EXPECT_TRUE(core.call_trump(trump_named("♠")));
  table(CardCalled{false, trump_named("♠"), PlayerNo{1}, std::nullopt});
  EXPECT_FALSE(core.call_trump(trump_named("♥")));
  presence(AntiCallOffer{{trump_named("♥"), trump_named("RJ")}});
  EXPECT_TRUE(core.call_trump(trump_named("RJ")));
  // The first call carries server seat 2, not the user's local number 0; the anti-call carries the
  // trump alone.
  EXPECT_THAT(commands.sent, ElementsAre("call_card ♠ 2", "anti_call RJ"));
}

// Events of the two channels that the server may deliver in either order end in the same state.
TEST_F(OnlineTableCoreTest, RacingPairsEndAlikeInEitherOrder) {
  const struct {
    const char* name;
    std::function<void(OnlineTableCore&)> first;
    std::function<void(OnlineTableCore&)> second;
    // False for the pairs around the burial: with the bottom already down, taking it would open no
    // turn and there would be nothing left to bury.
    bool in_trick_play = true;  // the bottom is down before the pair races
  } pairs[] = {
      {"the user's turn and the previous player's play",
       [](OnlineTableCore& c) {
         PlayTurn t;
         t.saved_hands[0] = cards("AS KS");
         t.trick = {{PlayerNo{3}, cards("QS")}};
         c.handle(PresenceRecord(t));
       },
       [](OnlineTableCore& c) {
         c.handle(TableRecord(CardPlayed{PlayerNo{3}, true, cards("QS")}));
       }},
      {"the user's turn and the reveal of the trump",
       [](OnlineTableCore& c) {
         // The hand's order depends on the trump, so it must come out the same whether ♥ is known
         // before the cards arrive or only afterwards.
         PlayTurn t;
         t.saved_hands[0] = cards("AS 2H 7C KH");
         c.handle(PresenceRecord(t));
       },
       [](OnlineTableCore& c) {
         c.handle(TableRecord(CalledCardReveal{trump_named("♥"), trump_named("♥"), PlayerNo{1}}));
       }},
      {"the user's turn and the partner's reveal",
       [](OnlineTableCore& c) {
         PlayTurn t;
         t.saved_hands[0] = cards("AS KS");
         c.handle(PresenceRecord(t));
       },
       [](OnlineTableCore& c) {
         c.handle(TableRecord(PartnerRevealed{PlayerNo{2}, false, std::nullopt}));
       }},
      {"the user's own anti-call on both channels",
       [](OnlineTableCore& c) {
         c.handle(PresenceRecord(
             AntiCallAccepted{cards("AS KS"), {}, trump_named("♣"), {trump_named("♣")}}));
       },
       [](OnlineTableCore& c) {
         c.handle(TableRecord(AntiCalled{PlayerNo{0}, trump_named("♣"), "Me"}));
       }},
      {"the bottom for the host and the end of the deal",
       [](OnlineTableCore& c) {
         c.handle(PresenceRecord(BottomTaken{cards("AS KS"), false, {}}));
       },
       [](OnlineTableCore& c) { c.handle(TableRecord(DealFinished{PlayerNo{0}})); }, false},
      {"the user's burial and the server's time-out",
       [](OnlineTableCore& c) { c.confirm_burial(cards("2S 3S 4S 5S 6S 8S 9S 10S")); },
       [](OnlineTableCore& c) { c.handle(PresenceRecord(BottomTimedOut{cards("7H AD")})); }, false},
  };
  for (const auto& p : pairs) {
    const auto run = [&](bool forward, std::vector<std::string>& sent) {
      testing::RecordingSink s;
      testing::RecordingCommands cmds;
      OnlineTableCore c(s, cmds, texts);
      c.entered("t1", ServerSeat{2}, false);
      c.handle(TableRecord(DealStarted{}));
      c.handle(PresenceRecord(BottomTaken{cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), false, {}}));
      if (p.in_trick_play) c.handle(TableRecord(BottomPutDown{PlayerNo{0}}));
      (forward ? p.first : p.second)(c);
      (forward ? p.second : p.first)(c);
      sent = cmds.sent;
      auto state = c.state();
      // Turn numbers tell how many turns were opened on the way, not where the round stands, so
      // they are levelled before the state is handed back.
      state.turns_opened = 0;
      if (state.turn) state.turn->number = 0;
      return state;
    };
    std::vector<std::string> sent_forward;
    std::vector<std::string> sent_backward;
    const auto forward = run(true, sent_forward);
    const auto backward = run(false, sent_backward);
    EXPECT_EQ(forward.round.hand, backward.round.hand) << p.name;
    EXPECT_EQ(forward.round.trump_suit, backward.round.trump_suit) << p.name;
    EXPECT_EQ(forward.round.host_player, backward.round.host_player) << p.name;
    EXPECT_EQ(forward.round.host_partner, backward.round.host_partner) << p.name;
    EXPECT_EQ(forward.turn.has_value(), backward.turn.has_value()) << p.name;
    // The burial pair sends one command when the user comes first and none when the time-out does,
    // so the two runs together may send one at most.
    EXPECT_LE(sent_forward.size() + sent_backward.size(), 1u) << p.name;
  }
}

// A result counts once, for a round dealt at this table: none without a deal, none again for a
// result sent twice, one more for the next round.
TEST_F(OnlineTableCoreTest, ARoundResultCountsOnceForARoundDealtAtThisTable) {
  // Counts over the calls since the sink was last cleared, so the expected numbers below are
  // running totals: 1, then 2, then still 2.
  const auto results_shown = [&] {
    return std::count_if(sink.calls.begin(), sink.calls.end(),
                         [](const std::string& c) { return c.starts_with("show_results"); });
  };
  const RoundResult won{true, false, 40, 4};
  testing::RecordingSink s;
  testing::RecordingCommands cmds;
  OnlineTableCore undealt(s, cmds, texts);
  undealt.entered("t1", ServerSeat{2}, false);
  for (int i = 0; i < 5; ++i) undealt.handle(PresenceRecord(won));
  EXPECT_TRUE(s.calls.empty()) << "no round was dealt at this table";

  open_play_turn();
  presence(won);
  presence(won);  // sent again after a reconnection
  table(RoundEnded{EndReason::other, {}});
  presence(won);
  EXPECT_EQ(results_shown(), 1);
  table(DealStarted{});
  presence(won);
  EXPECT_EQ(results_shown(), 2);
  core.entered("t2", ServerSeat{1}, false);
  presence(won);
  EXPECT_EQ(results_shown(), 2) << "a new table's round must be dealt first";
}

// The bottom reaches the host between the deal and the burial, the turn to play comes after the
// deal: either outside its phase opens nothing.
TEST_F(OnlineTableCoreTest, ATurnOpensOnlyInThePhaseThatAllowsIt) {
  using Event = std::variant<TableRecord, PresenceRecord>;
  // Used without a DealStarted before it: the user's own cards are enough to put the round into
  // the deal.
  const PresenceRecord dealt = CardDealt{cards("7S"), {}};
  const struct {
    const char* name;
    std::vector<Event> before;
    bool burial_opens;
    // After the deal's end both turns may open. The burial is told on the table channel and the
    // turn to play on the presence channel, so the turn can arrive before the core knows that the
    // bottom is down.
    bool play_opens;
  } cases[] = {
      {"no round dealt", {}, false, false},
      {"the deal", {TableRecord(DealStarted{})}, true, false},
      {"the user's cards of the deal", {dealt}, true, false},
      {"the user's hand at the end of the deal",
       {dealt, PresenceRecord(HandDealt{cards("7S")})},
       true,
       true},
      {"the table's end of the deal",
       {TableRecord(DealStarted{}), TableRecord(DealFinished{PlayerNo{1}})},
       true,
       true},
      {"the bottom put down",
       {TableRecord(DealStarted{}), TableRecord(DealFinished{PlayerNo{1}}),
        TableRecord(BottomPutDown{PlayerNo{1}})},
       false,
       true},
      {"a trick", {TableRecord(DealStarted{}), TableRecord(TrickStarted{})}, false, true},
      {"the round's end",
       {TableRecord(DealStarted{}), TableRecord(TrickStarted{}), TableRecord(RoundEnded{})},
       false,
       false},
  };
  for (const auto& c : cases) {
    for (const bool burial : {true, false}) {
      testing::RecordingSink s;
      testing::RecordingCommands cmds;
      OnlineTableCore fresh(s, cmds, texts);
      fresh.entered("t1", ServerSeat{2}, false);
      for (const auto& e : c.before) std::visit([&](const auto& r) { fresh.handle(r); }, e);
      s.clear();
      if (burial) {
        fresh.handle(
            PresenceRecord(BottomTaken{cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), false, {}}));
      } else {
        PlayTurn turn;
        turn.saved_hands[0] = cards("AS KS");
        fresh.handle(PresenceRecord(turn));
      }
      const bool opened = fresh.state().turn.has_value();
      EXPECT_EQ(opened, burial ? c.burial_opens : c.play_opens)
          << c.name << (burial ? ": the bottom" : ": the turn to play");
      // A refused turn must be silent too: not even its hand may be drawn.
      if (!opened) {
        EXPECT_TRUE(s.calls.empty()) << c.name;
      }
    }
  }
}

// A dissolution ends whatever part of the round is running.
TEST_F(OnlineTableCoreTest, ADissolutionDuringTheDealOrTheBurialEndsTheRound) {
  const struct {
    const char* name;
    std::function<void(OnlineTableCore&)> phase;
    // The calls expected before the table is left: a running turn is closed first, and the deal
    // has none to close.
    std::vector<std::string> closed;
  } cases[] = {
      {"the deal",
       [](OnlineTableCore& c) {
         c.handle(PresenceRecord(CardDealt{cards("7S 7H"), {1, 0, 0, 0, 0, 0}}));
       },
       {}},
      {"the user's burial turn",
       [](OnlineTableCore& c) {
         c.handle(TableRecord(DealFinished{PlayerNo{0}}));
         c.handle(PresenceRecord(BottomTaken{cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), false, {}}));
       },
       {"close_turn burial"}},
  };
  for (const auto& c : cases) {
    testing::RecordingSink s;
    testing::RecordingCommands cmds;
    OnlineTableCore fresh(s, cmds, texts);
    fresh.entered("t1", ServerSeat{2}, true);
    fresh.handle(TableRecord(DealStarted{}));
    c.phase(fresh);
    s.clear();
    fresh.handle(TableRecord(TableDissolved{}));
    std::vector<std::string> expected = c.closed;
    expected.push_back("leave_dissolved_table Table has been dissolved.");
    EXPECT_EQ(s.calls, expected) << c.name;
    EXPECT_THAT(cmds.sent, ElementsAre("stop_game")) << c.name;
    EXPECT_FALSE(fresh.state().turn) << c.name;
    EXPECT_EQ(fresh.state().round, RoundValues{}) << c.name;
    EXPECT_FALSE(fresh.confirm_burial(cards("2S 3S 4S 5S 6S 8S 9S 10S"))) << c.name;
    s.clear();
    fresh.handle(PresenceRecord(CardDealt{cards("8S"), {}}));
    fresh.handle(PresenceRecord(BottomTaken{cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), false, {}}));
    fresh.handle(TableRecord(DealFinished{PlayerNo{0}}));
    EXPECT_TRUE(s.calls.empty()) << c.name << ": later events of the dissolved table";
    EXPECT_EQ(cmds.sent.size(), 1u) << c.name;
  }
}

TEST_F(OnlineTableCoreTest, LeavingClearsTheSeat) {
  TableState listed;
  // Gives the core something to know about the seats, so the comparison with a new state also
  // proves that the listing is forgotten.
  listed.seats[2] = SeatRecord{"7", "Me", std::nullopt, 1};
  table(listed);
  open_play_turn();
  core.left();
  OnlineTableState none;
  // The count of opened turns outlives the table and is carried over; the rest must equal a new
  // state.
  none.turns_opened = core.state().turns_opened;
  EXPECT_EQ(core.state(), none);
  // A late event of the table left changes nothing.
  sink.clear();
  table(CardPlayed{PlayerNo{1}, true, cards("AS")});
  EXPECT_TRUE(sink.calls.empty());
}

}  // namespace
}  // namespace tarnwick::online
