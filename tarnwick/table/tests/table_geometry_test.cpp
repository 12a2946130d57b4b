/*
 * Checks the table's layout arithmetic without opening a window: each function gets plain sizes
 * and returns rectangles, points or a card index. The y axis runs upwards from the lower edge, so
 * a raised card has the larger y. A hand is laid out first and the same geometry then answers
 * taps, which keeps drawing and hit testing in agreement.
 */
#include <tarnwick/table/table_geometry.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::table;

// The expected values below are built on these sizes; cards away from the hand use steps scaled by
// 0.8, so 30 across becomes 24 and 20 down becomes 16.
tarnwick::shell::TableSizes sizes() {
  tarnwick::shell::TableSizes s;
  s.card_width = 100;
  s.card_height = 150;
  s.overlap_step_width = 30;
  s.overlap_step_height = 20;
  return s;
}

constexpr WindowSize WINDOW{1000, 800};

TEST(TableGeometryTest, TheHandIsCentredAndStandsOnThePhonesLowerEdge) {
  const HandGeometry one = hand_geometry(1, WINDOW, sizes(), false, 20);
  EXPECT_DOUBLE_EQ(one.total_width(), 100);
  EXPECT_DOUBLE_EQ(one.x0, 450);
  EXPECT_DOUBLE_EQ(one.y0, 8) << "1 % of the height on the desktop";
  const HandGeometry full = hand_geometry(33, WINDOW, sizes(), true, 20);
  EXPECT_DOUBLE_EQ(full.total_width(), 100 + 32 * 30);
  EXPECT_DOUBLE_EQ(full.y0, 0);
  // Card 2 starts two steps of 30 to the right of x0, and being raised lifts it by the 20 given as
  // the fifth argument.
  EXPECT_EQ(full.card_rect(2, true), QRectF(full.x0 + 60, 20, 100, 150));
}

// 33 cards are 1060 wide: centred in 1000 they begin at -30; 3 cards (160) at 420.
TEST(TableGeometryTest, AHandThatWouldReachTheAvatarMovesLeftAsFarAsItMust) {
  // Three cards end at 420 + 160 = 580, so a limit of 580 changes nothing and 500 moves them to
  // 340. A limit of 100 would give -60, which stops at 0. The 33 cards already begin left of 0 and
  // stay at -30 even when they pass the limit.
  const struct {
    int count;
    std::optional<double> right_end;
    double x0;
  } cases[] = {{3, std::nullopt, 420}, {3, 580, 420}, {3, 500, 340}, {3, 100, 0},
               {33, 2000, -30},        {33, 900, -30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " cards, end " << c.right_end.value_or(-1));
    EXPECT_DOUBLE_EQ(hand_geometry(c.count, WINDOW, sizes(), false, 20, c.right_end).x0, c.x0);
  }
}

TEST(TableGeometryTest, ATapGoesToTheCardOnTopAndARaisedCardByItsRaisedPart) {
  const HandGeometry hand = hand_geometry(3, WINDOW, sizes(), true, 20);  // x0 = 420
  // The cards span 420 to 520, 450 to 550 and 480 to 580, and the higher index lies on top. At x =
  // 470 cards 0 and 1 both match, so 1 wins.
  std::vector<bool> raised(3, false);
  EXPECT_EQ(hand_card_at(hand, raised, {470, 10}), 1) << "where cards 0 and 1 overlap";
  EXPECT_EQ(hand_card_at(hand, raised, {430, 10}), 0);
  EXPECT_EQ(hand_card_at(hand, raised, {400, 10}), std::nullopt);
  // Raised by 20, card 2 covers y from 20 to 170. A tap at y = 10 passes beneath it to card 1,
  // while y = 160 is above the unraised cards' top at 150 and can only hit card 2.
  raised[2] = true;
  EXPECT_EQ(hand_card_at(hand, raised, {500, 10}), 1) << "below the raised card: its neighbour";
  EXPECT_EQ(hand_card_at(hand, raised, {500, 160}), 2) << "its raised part";
}

TEST(TableGeometryTest, TheBottomIsOneBackOrARowOfFaces) {
  const auto back = bottom_rects(1, 8, WINDOW, sizes(), false);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_DOUBLE_EQ(back[0].x(), 440);
  EXPECT_DOUBLE_EQ(back[0].width(), 64);
  EXPECT_DOUBLE_EQ(back[0].y(), 400 + 150 * 0.2 + 20 * 0.8);
  const auto faces = bottom_rects(2, 8, WINDOW, sizes(), false);
  ASSERT_EQ(faces.size(), 8u);
  // Eight faces take 64 + 168 = 232, so the row begins at 768 * 0.48 = 368.64, a little left of
  // centre.
  const double total = 64 + 7 * 30 * 0.8;
  EXPECT_DOUBLE_EQ(faces[0].x(), (1000 - total) * 0.48);
  EXPECT_DOUBLE_EQ(faces[1].x() - faces[0].x(), 24);
  EXPECT_NEAR(bottom_rects(1, 8, WINDOW, sizes(), true)[0].y(), back[0].y() - 1.5 * 20 * 0.8, 1e-9);
  // A row of no cards and any mode other than 1 or 2 tested here give an empty list, not an error.
  EXPECT_TRUE(bottom_rects(2, 0, WINDOW, sizes(), false).empty());
  EXPECT_TRUE(bottom_rects(3, 8, WINDOW, sizes(), false).empty());
  EXPECT_TRUE(bottom_rects(0, 8, WINDOW, sizes(), false).empty());
}

TEST(TableGeometryTest, TrickCardsLieInARowOrAColumnBySeat) {
  TrickFrame frame{WINDOW, 300, 120, 100};
  const QSizeF card(80, 120);
  const auto single = trick_rects(0, 1, card, frame, sizes());
  ASSERT_EQ(single.size(), 1u);
  EXPECT_DOUBLE_EQ(single[0].right(), 500) << "a single card ends at the centre line";
  EXPECT_DOUBLE_EQ(single[0].y(), 400 - 120 * 0.8);
  const auto top = trick_rects(2, 3, card, frame, sizes());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_DOUBLE_EQ(top[1].x() - top[0].x(), 24);
  EXPECT_DOUBLE_EQ(top[0].y(), 800 - 120 - 100 - 0.5 * 16);
  const auto right = trick_rects(1, 2, card, frame, sizes());
  EXPECT_DOUBLE_EQ(right[0].x(), 0.5 * (1000 + 300));
  // The first card of a side seat's column has the larger y, so later cards go down the screen.
  EXPECT_DOUBLE_EQ(right[0].y() - right[1].y(), 16);
  EXPECT_DOUBLE_EQ(trick_rects(3, 1, card, frame, sizes())[0].x(), 0.4 * 700 - 80 * 0.8);
  // Seats run from 0 to 3; seat 4 yields no rectangles.
  EXPECT_TRUE(trick_rects(4, 1, card, frame, sizes()).empty());
}

TEST(TableGeometryTest, AFlightToTheUserGoesStraightDownAndAnotherSeatHasNoPoint) {
  FlightFrame frame;
  frame.window = WINDOW;
  frame.bottom_bar_height = 160;
  frame.avatar[0] = {900, 500};
  const QSizeF back(80, 120);
  // The point is the card's lower left corner: (1000 - 80) / 2 = 420 across, and 400 + 120 / 2 =
  // 460 up. Seat 0 keeps that x and takes the bar's height as y, which makes the flight vertical.
  EXPECT_EQ(deck_point(WINDOW, back), QPointF(420, 460));
  EXPECT_EQ(seat_point(0, back, frame), QPointF(420, 160));
  EXPECT_EQ(seat_point(1, back, frame), QPointF(900 - 64, 500 + 96));
  EXPECT_EQ(seat_point(4, back, frame), std::nullopt);
}

TEST(TableGeometryTest, TheTransitionsStartAndEndInPlaceAndBackOffOrOvershoot) {
  using tarnwick::game::Transition;
  // A card must leave exactly from its start and land exactly on its target whichever curve is
  // used; only the values in between may go outside 0 to 1.
  for (const auto t : {Transition::linear, Transition::in_back, Transition::out_back}) {
    EXPECT_NEAR(eased(t, 0), 0, 1e-12);
    EXPECT_NEAR(eased(t, 1), 1, 1e-12);
  }
  EXPECT_DOUBLE_EQ(eased(Transition::linear, 0.25), 0.25);
  EXPECT_LT(eased(Transition::in_back, 0.2), 0) << "backs off first";
  EXPECT_GT(eased(Transition::out_back, 0.8), 1) << "overshoots, then settles";
}

}  // namespace
