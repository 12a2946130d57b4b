/*
 * Checks the selection rules of the user's hand. The model keeps two views of one choice: the
 * selected cards in tap order and a raised flag for each hand position. Taps, a changed hand and a
 * limit on held cards must keep the two in step, which is delicate because a hand can hold equal
 * cards. Clearing the selection is the exception, since the flags then wait for the next showing
 * of the hand.
 */
#include <tarnwick/table/table_model.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::table::TableModel;
using testsupport::cards;
using testsupport::notation;

TableModel with_hand(const char* hand) {
  TableModel model;
  tarnwick::table::show_hand(model, cards(hand));
  return model;
}

// Taps on positions, in order.
void tap(TableModel& model, std::initializer_list<int> positions) {
  for (const int p : positions) tarnwick::table::toggle_selection(model, p);
}

TEST(TableModelTest, TapsSelectInTheirOrderAndATapOnARaisedCardTakesOutItsFirstCopy) {
  TableModel model = with_hand("AS AS KS 3H");
  tap(model, {1, 2, 0});
  EXPECT_EQ(notation(model.selected), "AS KS AS");
  EXPECT_EQ(model.raised, (std::vector<bool>{true, true, true, false}));
  // Position 1 comes down, and the first AS leaves the list; the later AS stays behind KS,
  // matching the copy still raised at position 0.
  tap(model, {1});
  EXPECT_EQ(notation(model.selected), "KS AS");
  EXPECT_EQ(model.raised, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(tarnwick::table::toggle_selection(model, 4)) << "no card there";
  EXPECT_FALSE(tarnwick::table::toggle_selection(model, -1));
  EXPECT_EQ(notation(model.selected), "KS AS");
}

TEST(TableModelTest, TheSelectionHoldsACardAsOftenAsTheHandDoes) {
  const struct {
    const char* hand;
    std::initializer_list<int> taps;
    const char* held;
    const char* kept;
  } cases[] = {
      {"AS AS KS 3H", {0, 2, 1}, "AS AS KS 3H", "AS KS AS"},
      {"AS AS KS 3H", {0, 2, 1}, "AS KS 3H", "AS KS"},
      {"7H 7H", {0, 1}, "7H", "7H"},
      {"3H QD", {0, 1}, "AS", ""},
  };
  // Copies are counted, not just looked up: with AS KS AS selected and one AS held, the first AS
  // uses it up and the second is dropped. The kept cards stay in tap order, whatever the order of
  // the held cards.
  for (const auto& c : cases) {
    TableModel model = with_hand(c.hand);
    tap(model, c.taps);
    tarnwick::table::keep_selection_within(model, cards(c.held));
    EXPECT_EQ(notation(model.selected), c.kept) << c.hand << " within " << c.held;
    std::size_t up = 0;
    for (const bool r : model.raised) up += r ? 1 : 0;
    // Each selected card needs one raised position, so a dropped copy must also come down.
    EXPECT_EQ(up, model.selected.size()) << c.hand << " within " << c.held;
  }
}

TEST(TableModelTest, AHandShownAgainKeepsItsRaisedCopiesAndANewHandDropsWhatItLacks) {
  TableModel model = with_hand("AS AS KS");
  // The tap is on the second AS, so raising the first matching card on the next showing would fail
  // here.
  tap(model, {1});
  tarnwick::table::show_hand(model, cards("AS AS KS"));
  EXPECT_EQ(model.raised, (std::vector<bool>{false, true, false})) << "the same copy stays up";
  // AS moves from position 1 of three to position 1 of two, and only one copy is left; the flags
  // are worked out anew for the new order.
  tarnwick::table::show_hand(model, cards("KS AS"));
  EXPECT_EQ(notation(model.selected), "AS");
  EXPECT_EQ(model.raised, (std::vector<bool>{false, true}));
  tarnwick::table::show_hand(model, cards("KS QS"));
  EXPECT_TRUE(model.selected.empty());
  EXPECT_EQ(model.raised, (std::vector<bool>{false, false}));
}

TEST(TableModelTest, AnEmptiedSelectionsCardsComeDownWhenTheHandIsNextShown) {
  TableModel model = with_hand("AS KS");
  tap(model, {0});
  tarnwick::table::clear_selection(model);
  EXPECT_TRUE(model.selected.empty());
  // Here the list and the flags differ on purpose, so code that reads the flags after a clear must
  // not take them for the selection.
  EXPECT_EQ(model.raised, (std::vector<bool>{true, false})) << "drawn as it was until then";
  tarnwick::table::show_hand(model, cards("AS KS"));
  EXPECT_EQ(model.raised, (std::vector<bool>{false, false}));
}

}  // namespace
