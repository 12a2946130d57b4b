#include <testsupport/clock/virtual_clock.h>
#include <widgetry/robust_image.h>

#include "gui_app.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using widgetry::RobustImage;

class RobustImageTest : public widgetry_test::GuiTest {
 protected:
  RobustImageTest() {
    QImage red(8, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    good = dir.filePath(QStringLiteral("good.png"));
    fallback = dir.filePath(QStringLiteral("avatar_47.png"));
    red.save(good);
    red.scaled(16, 16).save(fallback);
    missing = dir.filePath(QStringLiteral("missing.png"));
  }
  // Lets background loads finish and runs what they and the fallback schedule.
  void settle() {
    for (int i = 0; i < 6; ++i) {
      QThreadPool::globalInstance()->waitForDone();
      clock.run_due();
    }
  }
  testsupport::VirtualClock clock;
  QTemporaryDir dir;
  QString good, fallback, missing;
  RobustImage image;
};

TEST_F(RobustImageTest, LoadedSourceNeverTouchesTheFallback) {
  QSignalSpy loaded(&image, &RobustImage::loaded);
  image.set_fallback_source(fallback);
  image.set_source(good);
  EXPECT_TRUE(image.texture().isNull()) << "loading happens in the background";
  settle();
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(image.texture().size(), QSize(8, 4));
  EXPECT_EQ(image.source(), good);
}

TEST_F(RobustImageTest, FailingSourceSwitchesOnceToTheFallbackOnTheNextTurn) {
  QSignalSpy errors(&image, &RobustImage::error);
  image.set_fallback_source(fallback);
  image.set_source(missing);
  QThreadPool::globalInstance()->waitForDone();
  clock.run_due();  // the failure arrives; the switch waits for the next turn
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(image.source(), missing);
  settle();
  EXPECT_EQ(image.source(), fallback);
  EXPECT_EQ(image.texture().size(), QSize(16, 16));
  EXPECT_EQ(errors.count(), 1);
}

TEST_F(RobustImageTest, FailingFallbackIsTriedOnceAndNoFallbackLeavesItBlank) {
  QSignalSpy errors(&image, &RobustImage::error);
  const QString gone = dir.filePath(QStringLiteral("gone.png"));
  image.set_fallback_source(gone);
  image.set_source(missing);
  settle();
  EXPECT_EQ(image.source(), gone);
  EXPECT_EQ(errors.count(), 2);

  RobustImage blank;
  blank.set_source(good);
  settle();
  ASSERT_FALSE(blank.texture().isNull());
  blank.set_source(missing);
  settle();
  EXPECT_TRUE(blank.texture().isNull());
  EXPECT_EQ(blank.source(), missing);
}

TEST_F(RobustImageTest, UnreachableWebAddressFallsBack) {
  image.set_fallback_source(fallback);
  image.set_source(QStringLiteral("http://127.0.0.1:1/avatar.png"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (image.source() != fallback && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
  }
  EXPECT_EQ(image.source(), fallback);
}

}  // namespace
