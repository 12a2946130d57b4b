/*
 * Checks how overlapping cards are clipped: the opaque middle of one card, and the region each
 * card still shows once the middles of later cards are taken out. Places are listed in drawing
 * order, and the expected regions are worked out by hand.
 */
#include <tarnwick/table/card_overlap.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using tarnwick::table::opaque_middle;
using tarnwick::table::shown_parts;

// Cards of 100 x 150 whose middle leaves 10 px clear on each side.
QRect card_at(int x, int y) { return {x, y, 100, 150}; }

TEST(CardOverlapTest, AMiddleLeavesTheCornersAndTheMarginClear) {
  // The margin comes off both sides: 100 - 20 = 80 wide and 150 - 20 = 130 high. A card of one
  // pixel has nothing left, which must give an invalid rectangle.
  EXPECT_EQ(opaque_middle(card_at(0, 0)), QRect(10, 10, 80, 130));
  EXPECT_FALSE(opaque_middle(QRect(0, 0, 1, 1)).isValid());
}

TEST(CardOverlapTest, EachCardShowsWhereNoLaterCardsMiddleLies) {
  struct Case {
    const char* what;
    std::vector<QRect> places;
    std::vector<QRegion> shown;
  };
  // In the fan, the first card loses both later middles: x from 40 to 120 and from 70 to 150 join
  // into one strip 110 wide.
  const std::vector<Case> cases = {
      {"one card whole", {card_at(0, 0)}, {QRegion(card_at(0, 0))}},
      {"a fan: a strip and the corners under the next card, the last card whole",
       {card_at(0, 0), card_at(30, 0), card_at(60, 0)},
       {QRegion(card_at(0, 0)).subtracted(QRegion(40, 10, 110, 130)),
        QRegion(card_at(30, 0)).subtracted(QRegion(70, 10, 80, 130)), QRegion(card_at(60, 0))}},
      {"a raised card leaves the card before it showing below",
       {card_at(0, 20), card_at(30, 0)},
       {QRegion(card_at(0, 20)).subtracted(QRegion(40, 10, 80, 130)), QRegion(card_at(30, 0))}},
      {"a card under another of the same place shows only at the edges",
       {card_at(0, 0), card_at(0, 0)},
       {QRegion(card_at(0, 0)).subtracted(QRegion(10, 10, 80, 130)), QRegion(card_at(0, 0))}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_parts(c.places), c.shown) << c.what;
  }
}

TEST(CardOverlapTest, AFullHandDrawsLittleMoreThanOneCardAndAStripOfEachOther) {
  std::vector<QRect> places;
  for (int i = 0; i < 33; ++i) places.push_back(card_at(30 * i, 0));
  long long area = 0;
  for (const QRegion& part : shown_parts(places))
    for (const QRect& r : part) area += static_cast<long long>(r.width()) * r.height();
  const long long card = 100 * 150;
  // Each covered card loses 60 x 130 px to the next middle and shows 7,200 of its 15,000, just
  // under the half card allowed here.
  EXPECT_LT(area, card + 32 * card / 2);
}

}  // namespace
