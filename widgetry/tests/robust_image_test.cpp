/*
 * Checks an image widget that loads its source on the shared thread pool and turns to a fallback
 * when that fails. Results come back through the virtual clock, so a test must both wait for the
 * pool and run the due callbacks before it looks at the widget. Web addresses go through a loader
 * installed for the whole program; the tests that install one replace it with an empty loader at
 * their end. Pictures of different sizes show which source is on display.
 */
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
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using widgetry::RobustImage;

class RobustImageTest : public testsupport::GuiTest {
 protected:
  // The two files differ in size, 8 by 4 and 16 by 16, so the texture's size alone tells which one
  // was loaded. The missing path is named but never written.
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
    // One round is not enough: a callback run by the clock may start another load, as the switch
    // to the fallback does. Each round finishes the pool's work first and then delivers its
    // results.
    for (int i = 0; i < 6; ++i) {
      QThreadPool::globalInstance()->waitForDone();
      clock.run_due();
    }
  }
  // The clock and the directory come before the image, so they are still alive when it is
  // destroyed.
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
  // Still 1, since the fallback loaded without an error of its own.
  EXPECT_EQ(errors.count(), 1);
}

TEST_F(RobustImageTest, FailingFallbackIsTriedOnceAndNoFallbackLeavesItBlank) {
  QSignalSpy errors(&image, &RobustImage::error);
  const QString gone = dir.filePath(QStringLiteral("gone.png"));
  image.set_fallback_source(gone);
  image.set_source(missing);
  settle();
  EXPECT_EQ(image.source(), gone);
  // One error for the source and one for the fallback; a further attempt would add a third.
  EXPECT_EQ(errors.count(), 2);

  RobustImage blank;
  blank.set_source(good);
  settle();
  ASSERT_FALSE(blank.texture().isNull());
  blank.set_source(missing);
  settle();
  // The picture loaded before is dropped, so a failed source does not leave the old one on
  // display.
  EXPECT_TRUE(blank.texture().isNull());
  EXPECT_EQ(blank.source(), missing);
}

TEST_F(RobustImageTest, WebPicturesComeThroughTheInstalledLoaderOffTheGuiThread) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImage(5, 3, QImage::Format_ARGB32).save(&buffer, "PNG");
  // Atomic because the loader writes it on a pool thread. The plain string beside it is read only
  // after settle() has waited for that thread.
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
  // The loader holds references to this test's locals, so it has to go before they do.
  widgetry::set_web_image_loader({});
  EXPECT_EQ(asked, QStringLiteral("https://cdn.example/avatar.png"));
  EXPECT_NE(fetched_on.load(), QThread::currentThread());
  EXPECT_EQ(image.texture().size(), QSize(5, 3));
  EXPECT_FALSE(image.in_fallback());
}

TEST_F(RobustImageTest, AWebPictureThatCannotBeHadFallsBack) {
  testsupport::LogCapture cap;
  // An empty function stands for no loader at all. The other rows fail later: no bytes returned,
  // bytes that do not decode, and an exception thrown on the pool thread.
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
  // The exception is caught and its message logged, and the widget falls back as in the other
  // cases.
  EXPECT_TRUE(cap.contains("Loading a web picture failed: offline"));
}

// Encodes a plain blue picture in memory, so the tests need neither files nor a network.
QByteArray encoded(const QSize& size, const char* format) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  return bytes;
}

// A table-mate's picture costs what it is shown at: decoded at most at the image's size, refused
// when its decode alone would take more than a few million pixels.
TEST_F(RobustImageTest, AWebPictureIsDecodedAtMostAtTheSizeShown) {
  // All are shown in a box of 100 by 50. 1600 by 800 shrinks by 16 to fill it, and 2600 by 2600 is
  // limited by the height to 50 by 50. The PNG of 2100 by 2000 has 4.2 million pixels and is
  // refused, while the JPEG with 6.76 million is accepted because it can be decoded at a reduced
  // scale.
  const struct {
    const char* what;
    QByteArray bytes;
    std::optional<QSize> shown;  // none: refused, the fallback shows
  } cases[] = {
      {"a large PNG", encoded({1600, 800}, "PNG"), QSize(100, 50)},
      {"a PNG too large to decode whole", encoded({2100, 2000}, "PNG"), std::nullopt},
      {"a JPEG that scales while it decodes", encoded({2600, 2600}, "JPEG"), QSize(50, 50)},
      {"a small picture, never enlarged", encoded({20, 10}, "PNG"), QSize(20, 10)},
  };
  for (const auto& c : cases) {
    widgetry::set_web_image_loader([&](const QString&) { return std::optional(c.bytes); });
    RobustImage seat;
    seat.resize(100, 50);
    seat.set_fallback_source(fallback);
    seat.set_source(QStringLiteral("https://cdn.example/a.png"));
    settle();
    // Either sign of the fallback will do; it must be present exactly when no size is expected.
    EXPECT_EQ(seat.in_fallback() || seat.source() == fallback, !c.shown) << c.what;
    if (c.shown) {
      EXPECT_EQ(seat.texture().size(), *c.shown) << c.what;
    }
  }
  widgetry::set_web_image_loader({});
}

// A flood of updates for one seat: one load at a time, the newest source shown, the ones in
// between never fetched; an address already shown is not fetched again.
TEST_F(RobustImageTest, OneLoadAtATimeTheNewestWinsAndAShownAddressIsNotFetchedAgain) {
  // Holds the first fetch inside the loader until all 32 sources have been set, so the later ones
  // arrive while a load is running.
  std::promise<void> open_gate;
  std::shared_future<void> gate = open_gate.get_future().share();
  std::atomic<int> running{0};
  std::atomic<int> most_running{0};
  std::mutex mutex;
  std::vector<QString> fetched;
  widgetry::set_web_image_loader([&](const QString& url) -> std::optional<QByteArray> {
    const int now = ++running;
    // Raises the recorded maximum to the current count. When another thread changed it in between,
    // the exchange fails, reloads seen and the comparison is made again.
    int seen = most_running.load();
    while (now > seen && !most_running.compare_exchange_weak(seen, now)) {
    }
    // The time limit lets the pool thread finish even if the gate is never opened.
    gate.wait_for(std::chrono::seconds(10));
    {
      std::lock_guard lock(mutex);
      fetched.push_back(url);
    }
    --running;
    // Only the last address, number 31, gets a picture 7 wide; the others are 5 wide, so the
    // texture shows which one won.
    return encoded({url.endsWith(QStringLiteral("31")) ? 7 : 5, 3}, "PNG");
  });
  for (int i = 0; i < 32; ++i)
    image.set_source(QStringLiteral("https://cdn.example/seat/%1").arg(i));
  open_gate.set_value();
  settle();
  EXPECT_EQ(most_running.load(), 1);
  // The first load may have begun its fetch before the newer sources came.
  ASSERT_FALSE(fetched.empty());
  // Read without the lock, since settle() has waited for the pool. At most the load already under
  // way and the newest one have fetched.
  EXPECT_LE(fetched.size(), 2u);
  EXPECT_EQ(fetched.back(), QStringLiteral("https://cdn.example/seat/31"));
  const std::size_t fetches = fetched.size();
  EXPECT_EQ(image.texture().size(), QSize(7, 3));
  image.set_source(QStringLiteral("https://cdn.example/seat/31"));
  settle();
  // Setting the shown address again leaves the count of fetches as it was.
  EXPECT_EQ(fetched.size(), fetches);
  EXPECT_EQ(image.texture().size(), QSize(7, 3));
  widgetry::set_web_image_loader({});
}

}  // namespace
