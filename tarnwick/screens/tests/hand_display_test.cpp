#include <tarnwick/screens/tests/table_fixture.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/clock/eventually.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <thread>
#include <utility>

namespace {

using table_test::GameScreen;
using table_test::TableTest;
using tarnwick::table::testing::hand_fan_of;
using tarnwick::table::testing::widgets_of;
using testsupport::cards;
using testsupport::notation;

class HandDisplayTest : public TableTest {};

TEST_F(HandDisplayTest, TheHandIsOneFanInTheTrumpRankOrderAndAnEmptyHandEmptiesIt) {
  show_hand(cards("AS 7D 7S 7H KS"));
  EXPECT_EQ(notation(hand_fan_of(root)->hand()), "AS 7H 7S 7D KS");
  EXPECT_EQ(notation(human->hand), "AS 7D 7S 7H KS") << "the seat's own order is the round's";
  EXPECT_EQ(hand_fan_of(root)->geometry_now().count, 5);
  show_hand({});
  EXPECT_TRUE(hand_fan_of(root)->hand().empty());
}

TEST_F(HandDisplayTest, ATapRaisesAndSelectsACardAndASecondTapPutsItBack) {
  show_hand(cards("AS KS QS JS"));
  tap_card(1);
  EXPECT_EQ(notation(root->model().selected), "KS");
  EXPECT_EQ(hand_fan_of(root)->raised(), (std::vector<bool>{false, true, false, false}));
  tap_card(2);
  EXPECT_EQ(notation(root->model().selected), "KS QS") << "in the order tapped";
  tap_card(1);  // on its raised picture
  EXPECT_EQ(notation(root->model().selected), "QS");
  EXPECT_EQ(raised_count(), 1);
}

TEST_F(HandDisplayTest, ASecondTapWithinTheDebounceIsDropped) {
  show_hand(cards("AS KS"));
  tap_card(0);
  QTest::mouseClick(hand_fan_of(root), Qt::LeftButton, {}, card_point(0));
  EXPECT_EQ(raised_count(), 1);
}

TEST_F(HandDisplayTest, TapsAreRefusedWhileAPlayOrABurialIsBeingTaken) {
  show_hand(cards("AS KS QS"));
  tap_card(0);
  human->ready_to_play.set(root->model().selected);
  tap_card(1);
  EXPECT_EQ(notation(root->model().selected), "AS");
  human->ready_to_play.clear();
  human->ready_to_assign_bottom.set(root->model().selected);
  tap_card(2);
  EXPECT_EQ(notation(root->model().selected), "AS");
  EXPECT_EQ(raised_count(), 1);
}

TEST_F(HandDisplayTest, ARedrawKeepsTheSelectionOnceAndANewHandDropsWhatItLacks) {
  show_hand(cards("AS AS KS"));
  tap_card(1);             // the right-hand copy of the ace
  root->update_ui(false);  // a resize draws the same hand again
  settle();
  EXPECT_EQ(hand_fan_of(root)->raised(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(notation(root->model().selected), "AS");
  show_hand(cards("AS AS KS"));
  EXPECT_EQ(raised_count(), 1) << "no copy is added by a redraw";
  show_hand(cards("KS QS"));
  EXPECT_TRUE(root->model().selected.empty()) << "a card the hand no longer holds";
  EXPECT_EQ(raised_count(), 0);
}

TEST_F(HandDisplayTest, ReselectLowersEveryCardAndOpensPlayOnlyOnTheUsersTurn) {
  show_hand(cards("AS KS QS"));
  tap_card(0);
  tap_card(2);
  root->reselect_cards();
  EXPECT_TRUE(root->model().selected.empty());
  EXPECT_EQ(raised_count(), 0);
  EXPECT_FALSE(widgets_of(root).play_button->isEnabled()) << "not the user's turn";
  human->open_turn();
  root->reselect_cards();
  EXPECT_TRUE(widgets_of(root).play_button->isEnabled());
}

TEST_F(HandDisplayTest, TheTablesModelHoldsTheRaisedCardsAndAResetLowersThem) {
  show_hand(cards("AS KS QS"));
  tap_card(1);
  EXPECT_EQ(root->model().raised, (std::vector<bool>{false, true, false}));
  tap_card(1);
  tap_card(2);
  EXPECT_EQ(root->model().raised, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(hand_fan_of(root)->raised(), root->model().raised);
  root->clear_host_label();
  settle();
  EXPECT_TRUE(root->model().hand.empty());
  EXPECT_TRUE(root->model().raised.empty());
  EXPECT_TRUE(hand_fan_of(root)->hand().empty());
  show_hand(cards("AS KS"));
  EXPECT_EQ(root->model().raised, (std::vector<bool>{false, false})) << "a new hand, none raised";
}

TEST_F(HandDisplayTest, AHandDrawnFromTheRoundsThreadIsTheHandAsItWasThen) {
  human->hand = cards("AS KS");
  std::thread([this] {
    root->update_hand_display(human->hand, tarnwick::game::round_card_order());
    human->hand.push_back(rulewright::Card("Q", "♠"));  // the round goes on dealing
  }).join();
  EXPECT_TRUE(hand_fan_of(root)->hand().empty()) << "drawn on the GUI thread, at its next turn";
  settle();
  EXPECT_EQ(notation(hand_fan_of(root)->hand()), "AS KS");
}

TEST_F(HandDisplayTest, EachPictureIsDecodedOnceAndScaledOncePerSize) {
  show_hand(cards("AS KS QS"));
  pictures.finish_preparing();
  hand_fan_of(root)->repaint();
  const std::size_t decoded = pictures.decoded_count();
  const std::size_t scaled = pictures.scaled_count();
  tap_card(1);
  hand_fan_of(root)->repaint();
  show_hand(cards("AS KS QS"));
  hand_fan_of(root)->repaint();
  EXPECT_EQ(pictures.decoded_count(), decoded);
  EXPECT_EQ(pictures.scaled_count(), scaled);
}

// The table's layout has every card scaled ahead on the worker: the first drawing of a full
// hand, a trick and the bottom at that size decodes nothing on the GUI thread.
TEST_F(HandDisplayTest, ThePicturesOfTheLayoutAreScaledBeforeTheirFirstDrawing) {
  show_hand(cards("AS"));
  pictures.finish_preparing();
  const std::size_t decoded = pictures.decoded_count();
  const std::size_t scaled = pictures.scaled_count();
  EXPECT_GE(scaled, 3u * 55u) << "the back and 54 faces at three sizes";
  show_hand(cards("RJ BJ 2H 3C 4D 5S 6H 7C 8D 9S 10H JC QD KS AH"));
  root->repaint();
  for (const auto& card : cards("RJ 2H AH")) {
    for (const auto& box : tarnwick::table::table_card_boxes(tarnwick::table::table_sizes())) {
      const auto drawn = pictures.face(card, QRectF(QPointF(3.5, 7.25), box.size), box.mode);
      EXPECT_NE(drawn.pixmap, nullptr);
    }
  }
  EXPECT_EQ(pictures.decoded_count(), decoded) << "none on the GUI thread";
  const QRectF odd(0, 0, 40, 60);
  const auto stand_in = pictures.back(odd, widgetry::FitMode::contain);
  ASSERT_NE(stand_in.pixmap, nullptr);
  EXPECT_TRUE(stand_in.stand_in) << "a size of no layout: a size held stands in";
  EXPECT_EQ(stand_in.target.height(), 60);
  pictures.finish_preparing();
  EXPECT_EQ(pictures.decoded_count(), decoded + 1) << "only the back at that size, on the worker";
  EXPECT_EQ(pictures.scaled_count(), scaled + 1);
  const auto own = pictures.back(odd, widgetry::FitMode::contain);
  EXPECT_FALSE(own.stand_in);
  EXPECT_EQ(own.pixmap->size(), own.target.size().toSize());
}

// Once its owner has stopped the worker, no thread is left to post to the clock: a new size is
// scaled on the GUI thread at once, with no stand-in.
TEST_F(HandDisplayTest, OnceItsOwnerStopsTheWorkerThePicturesAreScaledAtOnce) {
  pictures.prepare({{QSizeF(43, 61), widgetry::FitMode::contain}});
  ASSERT_TRUE(pictures.worker_running());
  picture_worker.stop();
  EXPECT_FALSE(pictures.worker_running());
  pictures.prepare({{QSizeF(47, 67), widgetry::FitMode::contain}});
  EXPECT_FALSE(pictures.worker_running());
  const auto drawn = pictures.back(QRectF(0, 0, 45, 63), widgetry::FitMode::contain);
  ASSERT_NE(drawn.pixmap, nullptr);
  EXPECT_FALSE(drawn.stand_in);
  EXPECT_EQ(drawn.pixmap->size(), drawn.target.size().toSize());
}

// The owner drops its cache while the worker's hand-over of the scaled pictures waits on the
// clock: the hand-over, when it runs, touches nothing (the sanitizer tree checks it).
TEST_F(HandDisplayTest, AWorkersHandOverThatComesAfterItsCacheIsGoneIsDropped) {
  auto cache = std::make_unique<tarnwick::table::CardPictures>(tarnwick::shell::app_state().facts);
  auto worker = std::make_unique<tarnwick::table::CardPictureWorker>(*cache);
  cache->prepare({{QSizeF(43, 61), widgetry::FitMode::contain}});
  clock.advance(0.05);  // past the hand-over to the worker
  const std::size_t waiting = clock.pending();
  ASSERT_TRUE(testsupport::eventually([&] { return clock.pending() > waiting; }));
  worker.reset();
  cache.reset();
  clock.run_due();
  EXPECT_EQ(clock.pending(), waiting);
}

// The first frame of a new layout, the dearest of a resize (a new window buffer to fill), keeps
// its core: the worker starts on the layout's pictures a moment later, once it is drawn.
TEST_F(HandDisplayTest, TheWorkerStartsOnANewLayoutsPicturesOnceItsFirstFrameIsDrawn) {
  show_hand(cards("AS KS QS"));
  pictures.finish_preparing();
  const std::size_t decoded = pictures.decoded_count();
  screens_test::size_table_for({1920, 1080});
  host->resize(1920, 1080);
  settle();
  EXPECT_FALSE(pictures.worker_busy()) << "not while the resize's frame is drawn";
  EXPECT_EQ(pictures.decoded_count(), decoded);
  clock.advance(0.05);
  EXPECT_TRUE(testsupport::eventually([&] { return pictures.decoded_count() > decoded; }));
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// A resize draws the hand at once from the pictures of the size before, scaled as they are
// drawn; the worker scales each picture once for the new size, and the fan is drawn again with
// them.
TEST_F(HandDisplayTest, AfterAResizeThePicturesBeforeStandInUntilTheNewSizeIsIn) {
  show_hand(cards("AS KS QS"));
  pictures.finish_preparing();
  const auto king = cards("KS").front();
  const auto box_at = [] {
    const auto box = tarnwick::table::table_card_boxes(tarnwick::table::table_sizes()).front();
    return std::pair(QRectF(QPointF(2, 3), box.size), box.mode);
  };
  const auto [old_rect, old_mode] = box_at();
  const QSize old_pixels = pictures.face(king, old_rect, old_mode).pixmap->size();
  const std::size_t decoded = pictures.decoded_count();
  const std::size_t scaled = pictures.scaled_count();

  screens_test::size_table_for({1920, 1080});
  host->resize(1920, 1080);
  settle();
  PaintCount fan_paints(hand_fan_of(root));
  const auto [rect, mode] = box_at();
  const auto drawn = pictures.face(king, rect, mode, hand_fan_of(root));
  ASSERT_NE(drawn.pixmap, nullptr);
  EXPECT_EQ(drawn.target.size().toSize(), rect.size().toSize()) << "drawn at the new size";
  if (drawn.stand_in) {
    EXPECT_EQ(drawn.pixmap->size(), old_pixels);
  }

  pictures.finish_preparing();
  settle();
  const auto ready = pictures.face(king, rect, mode);
  EXPECT_FALSE(ready.stand_in);
  EXPECT_EQ(ready.pixmap->size(), rect.size().toSize());
  EXPECT_EQ(pictures.decoded_count(), decoded + 55) << "each picture once, none on the GUI thread";
  EXPECT_LE(pictures.scaled_count(), scaled) << "the sizes before are dropped";
  if (drawn.stand_in) {
    EXPECT_GT(fan_paints.count, 0) << "the fan drawn again with them";
  }
}

// The program's start-up defers the scaling until its table takes input: a layout meanwhile is
// noted, and the resume scales its sizes on the worker, each picture once.
TEST_F(HandDisplayTest, ADeferredLayoutIsScaledOnlyOnceResumed) {
  pictures.finish_preparing();
  const std::size_t decoded = pictures.decoded_count();
  pictures.defer_preparing();
  screens_test::size_table_for({1920, 1080});
  host->resize(1920, 1080);
  settle();
  EXPECT_EQ(pictures.decoded_count(), decoded);
  pictures.resume_preparing();
  pictures.finish_preparing();
  EXPECT_EQ(pictures.decoded_count(), decoded + 55);
  const auto box = tarnwick::table::table_card_boxes(tarnwick::table::table_sizes()).front();
  const auto drawn = pictures.face(cards("KS").front(), QRectF(QPointF(0, 0), box.size), box.mode);
  EXPECT_FALSE(drawn.stand_in) << "the new size is in";
}

// The fan covers its cards only: a new hand repaints that band of the table, not the rest.
TEST_F(HandDisplayTest, ANewHandRepaintsTheHandsBandAndNotTheTableAboveIt) {
  show_hand(cards("AS KS QS"));
  auto* help = root->findChild<QWidget*>(QStringLiteral("help_button"));
  ASSERT_NE(help, nullptr);
  PaintCount help_paints(help);
  PaintCount fan_paints(hand_fan_of(root));
  show_hand(cards("AS KS QS JS 10S"));
  EXPECT_GT(fan_paints.count, 0);
  EXPECT_EQ(help_paints.count, 0);
  EXPECT_LT(hand_fan_of(root)->height(), root->height() / 2);
  tap_card(4);
  EXPECT_EQ(notation(root->model().selected), notation({hand_fan_of(root)->hand()[4]}))
      << "its taps land on its cards";
}

}  // namespace
