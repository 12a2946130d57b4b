#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>
#include <widgetry/robust_image.h>
#include <widgetry/web_image_loader.h>

#include <testsupport/gui_app.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using widgetry::RobustImage;

class RobustImageTest : public testsupport::GuiTest {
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

TEST_F(RobustImageTest, WebPicturesComeThroughTheInstalledLoaderOffTheGuiThread) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImage(5, 3, QImage::Format_ARGB32).save(&buffer, "PNG");
  std::atomic<QThread*> fetched_on{nullptr};
  QString asked;
  widgetry::set_web_image_loader([&](const QString& url) -> std::optional<QByteArray> {
    fetched_on = QThread::currentThread();
    asked = url;
    return png;
  });
  image.set_fallback_source(fallback);
  image.set_source(QStringLiteral("https://cdn.example/avatar.png"));
  settle();
  widgetry::set_web_image_loader({});
  EXPECT_EQ(asked, QStringLiteral("https://cdn.example/avatar.png"));
  EXPECT_NE(fetched_on.load(), QThread::currentThread());
  EXPECT_EQ(image.texture().size(), QSize(5, 3));
  EXPECT_FALSE(image.in_fallback());
}

TEST_F(RobustImageTest, AWebPictureThatCannotBeHadFallsBack) {
  testsupport::LogCapture cap;
  const std::vector<std::pair<const char*, widgetry::WebImageLoader>> loaders = {
      {"no loader", {}},
      {"no bytes", [](const QString&) { return std::optional<QByteArray>(); }},
      {"not a picture", [](const QString&) { return std::optional<QByteArray>("<html>"); }},
      {"throws",
       [](const QString&) -> std::optional<QByteArray> { throw std::runtime_error("offline"); }},
  };
  for (const auto& [what, loader] : loaders) {
    widgetry::set_web_image_loader(loader);
    RobustImage web;
    web.set_fallback_source(fallback);
    web.set_source(QStringLiteral("https://cdn.example/a.png"));
    settle();
    EXPECT_EQ(web.source(), fallback) << what;
    EXPECT_EQ(web.texture().size(), QSize(16, 16)) << what;
  }
  widgetry::set_web_image_loader({});
  EXPECT_TRUE(cap.contains("Loading a web picture failed: offline"));
}

}  // namespace
