/*
 * Checks how an image plays the frames of a zip archive: their order and pace, looping,
 * restarting, unusable archives and the size at which frames are decoded. The fixture writes an
 * archive of three single-coloured frames to a temporary folder, so the colour of one pixel tells
 * which frame is up. Playback needs both a shown image and a moving clock, so the tests call show
 * before they advance the virtual time.
 */
#include <assets/generator/zip_archive.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>
#include <widgetry/image.h>

#include <testsupport/gui_app.h>
#include <testsupport/temp_dir.h>

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using widgetry::Image;

// Frames told apart by their colour.
const std::vector<QColor> COLORS = {Qt::red, Qt::green, Qt::blue};

class ImageAnimationTest : public testsupport::GuiTest {
 protected:
  ImageAnimationTest() {
    std::vector<QImage> frames;
    for (const QColor& c : COLORS) {
      QImage f(6, 6, QImage::Format_ARGB32);
      f.fill(c);
      frames.push_back(f);
    }
    archive = write(QStringLiteral("burst.zip"), assetgen::frame_archive(frames));
    // An image without a box holds no decoded frame, so it gets one before any source is set. The
    // 6 x 6 frames fit into it at their stored size.
    image.resize(40, 40);
  }
  QString write(const QString& name, const QByteArray& bytes) {
    return QString::fromStdString(dir.write(name.toStdString(), bytes.toStdString()).string());
  }
  // Each frame is filled with one colour, so the corner pixel stands for all of it. A null texture
  // gives an invalid colour, which equals none of the three.
  QColor shown() const { return image.texture().pixelColor(0, 0); }
  // Frames of 64 x 32 in the three colours.
  QString large_archive() {
    std::vector<QImage> frames;
    for (const QColor& c : COLORS) {
      QImage f(64, 32, QImage::Format_ARGB32);
      f.fill(c);
      frames.push_back(f);
    }
    return write(QStringLiteral("large.zip"), assetgen::frame_archive(frames));
  }

  testsupport::VirtualClock clock;
  // Declared before image, so the folder with the archives outlives the image that reads from it.
  testsupport::TempDir dir;
  QString archive;
  Image image;
};

TEST_F(ImageAnimationTest, PlaysTheFramesInOrderAndLoopsForeverByDefault) {
  image.set_source(archive);
  EXPECT_EQ(image.frame_count(), 3);
  EXPECT_EQ(shown(), QColor(Qt::red)) << "the first frame shows at once";
  EXPECT_FALSE(image.animating()) << "nothing plays while the image is hidden";
  image.show();
  // The third step wraps from blue to red, and the fourth shows that playing goes on after the
  // wrap.
  for (const QColor& expected : {COLORS[1], COLORS[2], COLORS[0], COLORS[1]}) {
    clock.advance(Image::DEFAULT_ANIM_DELAY);
    EXPECT_EQ(shown(), expected);
  }
  EXPECT_TRUE(image.animating());
}

TEST_F(ImageAnimationTest, PlaysOnceAtItsOwnPaceThenKeepsTheLastFrame) {
  image.set_anim_delay(0.1);
  image.set_anim_loop(1);
  image.set_source(archive);
  image.show();
  clock.advance(0.1);
  EXPECT_EQ(shown(), QColor(Qt::green));
  clock.advance(0.1);
  EXPECT_EQ(shown(), QColor(Qt::blue));
  // Ten more delays pass, so a second loop would have moved on from blue.
  clock.advance(1.0);
  EXPECT_EQ(shown(), QColor(Qt::blue));
  EXPECT_FALSE(image.animating());
  // Shown again, it plays again from the start.
  image.hide();
  image.show();
  EXPECT_EQ(shown(), QColor(Qt::red));
  clock.advance(0.1);
  EXPECT_EQ(shown(), QColor(Qt::green));
}

TEST_F(ImageAnimationTest, ANegativeDelayHoldsTheFirstFrame) {
  image.set_anim_delay(-1);
  image.set_source(archive);
  image.show();
  clock.advance(2.0);
  EXPECT_EQ(shown(), QColor(Qt::red));
  EXPECT_FALSE(image.animating());
}

TEST_F(ImageAnimationTest, AnArchiveWithoutPicturesShowsNothingAndSaysSo) {
  testsupport::LogCapture cap;
  // These bytes are no archive at all, while the next file is a valid zip whose only entry is not
  // a picture. Both leave the texture null.
  image.set_source(write(QStringLiteral("junk.zip"), QByteArray("not an archive")));
  EXPECT_TRUE(image.texture().isNull());
  EXPECT_EQ(image.frame_count(), 0);
  image.set_source(write(QStringLiteral("notes.zip"),
                         assetgen::zip_archive({{"readme.txt", QByteArray("hello")}})));
  EXPECT_TRUE(image.texture().isNull());
  EXPECT_TRUE(cap.contains("has no frames"));
}

// The animations the screens show: the splash logo, the level-up and the title-up pictures.
TEST_F(ImageAnimationTest, TheGeneratedAnimationsHaveTheirFrames) {
  for (const char* name : {"icon.zip", "level_up.zip", "title_up.zip"}) {
    // The macro has to be a string literal, since it is joined to "/images" at compile time, and
    // the archives must be in that folder before the test runs.
    image.set_source(QDir(QStringLiteral(TARNWICK_ASSET_OUT "/images")).filePath(name));
    EXPECT_GT(image.frame_count(), 1) << name;
    EXPECT_FALSE(image.texture().isNull()) << name;
  }
}

// Frames larger than their box are decoded at the size they are drawn, and again after a resize.
TEST_F(ImageAnimationTest, LargeFramesAreDecodedAtTheDrawnSize) {
  image.resize(20, 20);
  image.set_source(large_archive());
  // The scale is the smaller of 20/64 and 20/32, which is 0.3125, so 64 x 32 becomes 20 x 10.
  EXPECT_EQ(image.texture().size(), QSize(20, 10)) << "contained in 20 x 20, aspect kept";
  image.show();
  image.resize(100, 100);
  EXPECT_EQ(image.texture().size(), QSize(64, 32)) << "never larger than stored";
  // The resize has to reach the coming frames too, not just the one on show.
  clock.advance(Image::DEFAULT_ANIM_DELAY);
  EXPECT_EQ(shown(), COLORS[1]);
  EXPECT_EQ(image.texture().size(), QSize(64, 32));
}

// An image laid out later (parked, then lent out) holds no frame at its stored size meanwhile.
TEST_F(ImageAnimationTest, NoFrameIsDecodedBeforeTheImageHasABox) {
  // A fresh image is needed here, because the fixture's own one got its box in the constructor.
  Image parked;
  parked.set_source(large_archive());
  parked.set_fit_mode(widgetry::FitMode::fill);
  EXPECT_TRUE(parked.texture().isNull());
  parked.resize(16, 8);
  EXPECT_TRUE(parked.texture().isNull()) << "a hidden image is sized when it is shown";
  // Showing triggers the decode: source and box were both set by now, yet the texture was still
  // null.
  parked.show();
  EXPECT_EQ(parked.texture().size(), QSize(16, 8));
  EXPECT_EQ(parked.texture().pixelColor(0, 0), COLORS[0]);
}

}  // namespace
