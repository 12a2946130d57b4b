/*
 * Drives the table's calling, burial and play commands directly on the root and checks their
 * effect on the shared round state, the human seat and the widgets. A test prepares the round
 * through app_state; for a burial or a play it then opens a turn on the seat, selects cards and
 * confirms. Cards that are taken land in the seat's ready_to_assign_bottom or ready_to_play, and a
 * refusal leaves that slot unset. A slot once filled is cleared before a test confirms another
 * selection.
 */
#include <tarnwick/game/calls.h>
#include <tarnwick/screens/tests/table_fixture.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using table_test::GameScreen;
using table_test::RoundState;
using table_test::TableTest;
using tarnwick::table::testing::card_layer_of;
using tarnwick::table::testing::widgets_of;
using testsupport::cards;
using testsupport::notation;

class TableInputTest : public TableTest {
 protected:
  // Gives the calling tests a known start: a call that is taken must disable the buttons, and a
  // refused one must leave them enabled.
  void enable_calling_buttons() {
    for (auto* b : widgets_of(root).calling_buttons) b->setDisabled(false);
  }
  bool any_calling_button_enabled() const {
    for (auto* b : widgets_of(root).calling_buttons)
      if (b->isEnabled()) return true;
    // False means that the whole row is disabled, not just the button pressed.
    return false;
  }
  // The user's turn: the trick so far and the hand the turn plays from.
  void open_play_turn(const rulewright::Trick& trick, const char* hand) {
    // The trick goes into the round's state as well as into the turn below, so the two agree here;
    // a later test makes them differ on purpose.
    tarnwick::shell::app_state().round.with([&](RoundState& r) { r.trick_in_progress = trick; });
    show_hand(cards(hand));
    // Drops what an earlier step selected, so the turn starts with no card chosen.
    root->clear_selection();
    human->open_turn(
        *root, tarnwick::game::round_user_turn(tarnwick::game::TurnKind::play, cards(hand), trick));
    widgets_of(root).play_button->setDisabled(false);
  }
  // Selects by card rather than by tap, so no debounce time has to pass first.
  void select(const char* selection) { root->select_cards(cards(selection)); }
};

TEST_F(TableInputTest, AUsersCallMakesTheUserHostAndShowsTheCallLater) {
  // The fixture's round starts with hearts as trump; resetting it leaves the trump for the call to
  // set.
  tarnwick::shell::app_state().round.with([](RoundState& r) { r.trump_suit.reset(); });
  enable_calling_buttons();
  // Counting from ♠ at 0, index 2 is ♣. The button may be null here because the index alone names
  // the suit.
  root->calling_trump(nullptr, 2);
  const RoundState r = round();
  EXPECT_TRUE(r.is_called);
  EXPECT_EQ(r.host_player, 0);
  EXPECT_EQ(r.called_suit, "♣");
  EXPECT_EQ(r.trump_suit, "♣");
  EXPECT_DOUBLE_EQ(r.deal_wait_time, 0.1);
  EXPECT_FALSE(any_calling_button_enabled());
  EXPECT_EQ(widgets_of(root).player_host_label[0]->text().toStdString(), text("player_host_text"));
  EXPECT_EQ(message(), "You called Clubs and are the host of this round.");
  // The call is shown in two steps: at 0.25 the suit's picture is in but the trick is still empty,
  // and by 0.25 + 0.3 = 0.55 the card back has followed.
  clock.advance(0.25);
  EXPECT_TRUE(widgets_of(root).called_img->source().endsWith("club.png"));
  EXPECT_TRUE(card_layer_of(root)->trick(0).empty());
  clock.advance(0.3);
  settle();
  ASSERT_EQ(card_layer_of(root)->trick(0).size(), 1u);
  EXPECT_FALSE(card_layer_of(root)->trick(0)[0].face_up) << "one card back at the host's seat";

  root->calling_trump(nullptr, 1);  // a later call changes nothing
  EXPECT_EQ(round().called_suit, "♣");
}

TEST_F(TableInputTest, AJokerCannotCallAndNoCallIsClaimedTwice) {
  tarnwick::shell::app_state().round.with([](RoundState& r) { r.trump_suit.reset(); });
  enable_calling_buttons();
  // Index 5 is RJ. The refusal leaves the buttons enabled, so a suit can still be called.
  root->calling_trump(nullptr, 5);
  EXPECT_FALSE(round().is_called);
  EXPECT_TRUE(any_calling_button_enabled());
  // A computer seat of the deal claimed the call first.
  tarnwick::shell::app_state().round.with(
      [](RoundState& r) { tarnwick::game::claim_call(r, 2, "♠"); });
  // Index 1 would call ♥, but seat 2 and its ♠ stand.
  root->calling_trump(nullptr, 1);
  const RoundState r = round();
  EXPECT_EQ(r.host_player, 2);
  EXPECT_EQ(r.called_suit, "♠");
}

TEST_F(TableInputTest, AnAntiCallCountsOnlyWhileTheWindowIsOpenForIt) {
  tarnwick::shell::app_state().round.with([](RoundState& r) {
    r.is_called = true;
    r.called_suit = r.trump_suit = "♠";
    r.bottom_cards = cards("3D 4D 5D 6D 8D 9D 10D");
    // The window lists RJ from the start, so the first press tests the size of the bottom: the
    // same press is taken once JD makes it 8 cards.
    r.anti_call_window = std::vector<std::string>{"RJ"};
  });
  root->calling_trump(nullptr, 5);
  EXPECT_FALSE(human->has_anti_called()) << "a bottom of 7 cards: no anti-call yet";
  tarnwick::shell::app_state().round.with(
      [](RoundState& r) { r.bottom_cards.push_back(cards("JD")[0]); });
  // Index 3 is ♦, which the window does not list.
  root->calling_trump(nullptr, 3);
  EXPECT_FALSE(human->has_anti_called()) << "a suit the window was not opened for";
  root->calling_trump(nullptr, 5);
  EXPECT_TRUE(human->has_anti_called());
  const RoundState r = round();
  EXPECT_EQ(r.trump_suit, "RJ");
  EXPECT_EQ(r.anti_called_trump, "RJ");
  EXPECT_FALSE(r.anti_call_window);
  EXPECT_EQ(message(), "You anti-called with Big Joker.");
  // The card layer is read only after a turn of the clock and its events, when the anti-call's two
  // cards have been drawn.
  settle();
  ASSERT_EQ(card_layer_of(root)->trick(0).size(), 2u);
  EXPECT_EQ(notation({card_layer_of(root)->trick(0)[0].card}), "RJ");
  EXPECT_TRUE(widgets_of(root).trump_img->source().endsWith("RJ2.png"));

  // The flag is still set from the first anti-call; unless it is cleared, the check after the next
  // press could not tell a refusal from a second call.
  human->set_has_anti_called(false);
  root->calling_trump(nullptr, 4);  // the window closed with the first press
  EXPECT_FALSE(human->has_anti_called());
  EXPECT_EQ(round().trump_suit, "RJ");
}

TEST_F(TableInputTest, ABurialOfEightCardsOneOfThemACalledCardIsTaken) {
  // With ♠ called, the called card is 7S: two of them in a burial are refused and one is taken.
  // The pair of 7H passes, although hearts is the trump.
  tarnwick::shell::app_state().round.with([](RoundState& r) { r.called_suit = "♠"; });
  show_hand(cards("2S 3S 4S 5S 6S 7S 7S 7H 7H 8S 9S 10S JS"));
  human->open_turn(*root,
                   tarnwick::game::round_user_turn(tarnwick::game::TurnKind::burial, human->hand));
  widgets_of(root).assign_button->setDisabled(false);
  // The first two selections hold 7 and 9 cards, one to either side of the 8 required; the other
  // three hold 8 and differ in their sevens.
  const struct {
    const char* selected;
    const char* refusal;  // empty: taken
  } cases[] = {
      {"2S 3S 4S 5S 6S 8S 9S", "Select exactly 8 cards to bury."},
      {"2S 3S 4S 5S 6S 8S 9S 10S JS", "Select exactly 8 cards to bury."},
      {"7S 7S 4S 5S 6S 8S 9S 10S", "Cannot assign both called cards to bottom."},
      {"7H 7H 4S 5S 6S 8S 9S 10S", ""},
      {"7S 3S 4S 5S 6S 8S 9S 10S", ""},
  };
  for (const auto& c : cases) {
    // A burial taken in the case before leaves the slot filled and the button disabled, so both
    // are put back for each case.
    human->ready_to_assign_bottom.clear();
    widgets_of(root).assign_button->setDisabled(false);
    select(c.selected);
    root->confirm_assign();
    EXPECT_EQ(human->take_burial_refusal(), c.refusal) << c.selected;
    EXPECT_EQ(human->ready_to_assign_bottom.is_set(), *c.refusal == '\0') << c.selected;
    // After a refusal the button stays enabled, so the user can change the selection and confirm
    // again.
    EXPECT_EQ(widgets_of(root).assign_button->isEnabled(), *c.refusal != '\0') << c.selected;
    if (human->ready_to_assign_bottom.is_set()) {
      EXPECT_EQ(notation(human->ready_to_assign_bottom.cards()), c.selected);
    }
  }
}

TEST_F(TableInputTest, APlayIsCheckedOnlyOnTheUsersTurnAndTakenAsConfirmed) {
  show_hand(cards("8S 8S 9S 2C"));
  select("8S 9S");
  root->confirm_play();
  EXPECT_FALSE(human->ready_to_play.is_set()) << "no turn of the user is open";

  open_play_turn({{1, cards("5S 5S")}}, "8S 8S 9S 2C");
  // The lead is a pair of spades and the hand holds the pair 8S 8S, so two single spades do not
  // answer it.
  select("8S 9S");
  root->confirm_play();
  EXPECT_EQ(message(), text("play_message_4"));
  EXPECT_TRUE(widgets_of(root).play_button->isEnabled());
  EXPECT_FALSE(human->ready_to_play.is_set());

  select("8S 8S");
  root->confirm_play();
  ASSERT_TRUE(human->ready_to_play.is_set());
  EXPECT_EQ(notation(human->ready_to_play.cards()), "8S 8S");
  EXPECT_FALSE(widgets_of(root).play_button->isEnabled());
  root->reselect_cards();
  EXPECT_EQ(notation(human->ready_to_play.cards()), "8S 8S") << "a copy, whatever redraws do";
}

TEST_F(TableInputTest, AThrowThatFailsSendsItsForcedCardsAndItsNoticeWithThePlay) {
  tarnwick::shell::app_state().round.with([](RoundState& r) {
    // Seat 1 holds AS, which beats both KS and QS, so the throw fails and the lower card, QS, is
    // the one forced.
    r.saved_hands =
        std::array<rulewright::Cards, 4>{cards("KS QS"), cards("AS 2C"), cards("3C"), cards("4C")};
  });
  // An empty trick makes the user the leader, the position from which cards can be thrown.
  open_play_turn({}, "KS QS 3H");
  select("KS QS");
  root->confirm_play();
  ASSERT_TRUE(human->ready_to_play.is_set());
  // The slot keeps both cards as they were selected; the forced card travels apart from them, in
  // the verdict.
  EXPECT_EQ(notation(human->ready_to_play.cards()), "KS QS");
  const tarnwick::game::ThrowVerdict verdict = human->ready_to_play.verdict();
  EXPECT_TRUE(verdict.is_flush_failed);
  EXPECT_EQ(notation(verdict.flush_failed_cards), "QS");
  EXPECT_EQ(verdict.flush_notice, text("flush_message_1"));
  EXPECT_EQ(human->take_flush_notice(), "") << "the notice travels with the play, not beside it";
}

// At an online table the round's state is not the table's: the turn the table was given decides.
TEST_F(TableInputTest, APlayIsCheckedAgainstTheTurnTheTableWasGivenNotTheRoundsState) {
  // The round's state is set to contradict the turn given below. Against its lead of 5S 5S a
  // single card would not do, so taking 2C shows that the turn's own trick, a single 3C, was used.
  tarnwick::shell::app_state().round.with([](RoundState& r) {
    r.trick_in_progress = {{1, cards("5S 5S")}};
    r.trump_suit = "♠";
  });
  show_hand(cards("8S 8S 9S 2C"));
  tarnwick::game::UserTurn turn;
  turn.hand = cards("8S 8S 9S 2C");
  turn.trick = {{3, cards("3C")}};
  turn.order = {"♥", "7"};
  human->open_turn(*root, turn);
  select("2C");
  root->confirm_play();
  ASSERT_TRUE(human->ready_to_play.is_set()) << "a club follows the club led";
  EXPECT_EQ(notation(human->ready_to_play.cards()), "2C");

  human->ready_to_play.clear();
  // Closing the turn with the table also removes it from the table's model, which the next
  // open_turn, called without a table, does not fill again.
  human->close_turn(*root);
  EXPECT_FALSE(root->model().turn);
  human->open_turn();  // the seat's turn alone: the table has none to check against
  select("9S");
  root->confirm_play();
  EXPECT_FALSE(human->ready_to_play.is_set());
}

// An ace of clubs on a single ace of spades from a hand that holds spades: the message names the
// suit, on the single-player table's turn and on a turn given as the online table gives it.
TEST_F(TableInputTest, ACardOfAnotherSuitIsRefusedForTheSuitOnBothTables) {
  open_play_turn({{1, cards("AS")}}, "KS 3S AC 2D");
  // The hand still holds KS and 3S, so the spade led must be followed and a club is refused even
  // though it is an ace.
  select("AC");
  root->confirm_play();
  EXPECT_EQ(message(), text("play_message_5"));
  EXPECT_FALSE(human->ready_to_play.is_set());
  // Ends the first turn before the second is opened, so the next check runs against the turn built
  // by hand.
  human->close_turn(*root);

  show_hand(cards("KS 3S AC 2D"));
  tarnwick::game::UserTurn turn;
  turn.hand = cards("KS 3S AC 2D");
  turn.trick = {{3, cards("AS")}};
  turn.order = {"♥", "7"};
  human->open_turn(*root, turn);
  widgets_of(root).play_button->setDisabled(false);
  select("AC");
  root->confirm_play();
  EXPECT_EQ(message(), text("play_message_5"));
  EXPECT_FALSE(human->ready_to_play.is_set());
  // A refusal leaves the turn open: KS follows the spade led and is taken without opening the turn
  // again.
  select("KS");
  root->confirm_play();
  EXPECT_TRUE(human->ready_to_play.is_set());
}

}  // namespace
