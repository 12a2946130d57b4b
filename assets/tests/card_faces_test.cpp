#include <assets/generator/card_faces.h>

#include <assets/asset_names.h>
#include <assets/tests/gui_app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assetgen::Suit;

constexpr Suit SUITS[] = {Suit::spade, Suit::heart, Suit::club, Suit::diamond};

bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 110; }
bool dark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80 && qAlpha(c) > 200; }
bool colourful(QRgb c) {
  const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
  const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
  return qAlpha(c) > 200 && high - low > 60;
}

// The index a fanned hand leaves visible when the next card covers the rest: the left strip,
// down to the end of the index.
QImage strip(const QImage& card) {
  return card.copy(0, 0, static_cast<int>(assetgen::STRIP_WIDTH),
                   static_cast<int>(assetgen::INDEX_BOTTOM) + 4);
}

// The runs of rows of the strip that hold ink: the rank, then the suit sign.
std::vector<std::pair<int, int>> ink_runs(const QImage& strip_image) {
  const QImage argb = strip_image.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < argb.height(); ++y) {
    bool ink = false;
    for (int x = 6; x < argb.width() && !ink; ++x) {
      const QRgb c = argb.pixel(x, y);
      ink = qAlpha(c) > 200 && qRed(c) + qGreen(c) + qBlue(c) < 3 * 160;
    }
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == y - 1) {
      runs.back().second = y;
    } else {
      runs.emplace_back(y, y);
    }
  }
  return runs;
}

int count_pixels(const QImage& image, bool (*test)(QRgb)) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) count += test(argb.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

class CardFacesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { assettest::ensure_gui_app(); }
};

TEST_F(CardFacesTest, IndexStripShowsTheSuitColour) {
  for (Suit suit : SUITS) {
    for (std::string_view rank : assets::RANKS) {
      const QImage visible = strip(assetgen::card_face(rank, suit));
      SCOPED_TRACE(std::string(rank) + " of suit " + std::to_string(static_cast<int>(suit)));
      if (assetgen::is_red(suit)) {
        EXPECT_GT(count_pixels(visible, reddish), 400);
        EXPECT_EQ(count_pixels(visible, dark), 0);
      } else {
        EXPECT_GT(count_pixels(visible, dark), 400);
        EXPECT_EQ(count_pixels(visible, reddish), 0);
      }
    }
  }
}

// A phone's table shows a card about 52 dp high: the rank must stay some 8 dp tall there (16%
// of the card's height) and the suit sign about 5 dp (10%), the "10" as much as the others.
TEST_F(CardFacesTest, IndexIsLargeEnoughToReadOnAPhone) {
  for (Suit suit : SUITS) {
    for (std::string_view rank : assets::RANKS) {
      SCOPED_TRACE(std::string(rank) + " of suit " + std::to_string(static_cast<int>(suit)));
      const auto runs = ink_runs(strip(assetgen::card_face(rank, suit)));
      ASSERT_EQ(runs.size(), 2u);
      EXPECT_GE(runs[0].second - runs[0].first + 1, 0.15 * assetgen::CARD_HEIGHT);
      EXPECT_GE(runs[1].second - runs[1].first + 1, 0.09 * assetgen::CARD_HEIGHT);
    }
  }
}

// Each card must be told from every other by its visible strip alone.
TEST_F(CardFacesTest, EveryIndexStripIsDistinct) {
  std::vector<std::pair<std::string, QImage>> strips;
  for (Suit suit : SUITS) {
    for (std::string_view rank : assets::RANKS) {
      strips.emplace_back(std::string(rank) + "/" + std::to_string(static_cast<int>(suit)),
                          strip(assetgen::card_face(rank, suit)));
    }
  }
  strips.emplace_back("small joker", strip(assetgen::joker_face(assetgen::Joker::small)));
  strips.emplace_back("big joker", strip(assetgen::joker_face(assetgen::Joker::big)));
  for (std::size_t i = 0; i < strips.size(); ++i) {
    for (std::size_t j = i + 1; j < strips.size(); ++j) {
      EXPECT_NE(strips[i].second, strips[j].second) << strips[i].first << " vs " << strips[j].first;
    }
  }
}

TEST_F(CardFacesTest, BigJokerIsColouredAndSmallJokerIsNot) {
  const QImage big = assetgen::joker_face(assetgen::Joker::big);
  const QImage small = assetgen::joker_face(assetgen::Joker::small);
  EXPECT_GT(count_pixels(big, colourful), 5000);
  EXPECT_EQ(count_pixels(small, colourful), 0);
}

TEST_F(CardFacesTest, CourtCardsCarryAFigureThatNumberCardsLack) {
  // The gold-tinted frame of a court fills the middle of the card; pips leave it white.
  auto golden = [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 190 && qBlue(c) < 200; };
  const QRect middle(100, 200, 190, 200);
  for (Suit suit : SUITS) {
    for (std::string_view rank : assets::RANKS) {
      const int gold = count_pixels(assetgen::card_face(rank, suit).copy(middle), golden);
      const bool court = rank == "J" || rank == "Q" || rank == "K";
      EXPECT_EQ(court, gold > 1000) << rank;
    }
  }
  EXPECT_NE(assetgen::card_face("J", Suit::heart), assetgen::card_face("Q", Suit::heart));
  EXPECT_NE(assetgen::card_face("Q", Suit::heart), assetgen::card_face("K", Suit::heart));
}

TEST_F(CardFacesTest, FacesAndBackShareTheCardSizeAndAreOpaqueInside) {
  for (const QImage& image : {assetgen::card_face("7", Suit::club), assetgen::card_back(),
                              assetgen::joker_face(assetgen::Joker::big)}) {
    EXPECT_EQ(image.size(), QSize(assetgen::CARD_WIDTH, assetgen::CARD_HEIGHT));
    EXPECT_EQ(qAlpha(image.pixel(assetgen::CARD_WIDTH / 2, assetgen::CARD_HEIGHT / 2)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // rounded corner
  }
}

}  // namespace
