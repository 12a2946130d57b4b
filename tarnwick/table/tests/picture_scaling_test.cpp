/*
 * Checks the steps from a picture file to the pixels drawn: the whole-pixel size for a box and fit
 * mode, the scaling of encoded bytes to several sizes, and the reading of a file with its size.
 * Unusable input must give null images or an invalid size.
 */
#include <tarnwick/table/picture_scaling.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tarnwick::table::drawn_pixel_size;
using tarnwick::table::read_picture_source;
using tarnwick::table::scaled_pictures;
using widgetry::FitMode;

QByteArray png_of(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  // Half-transparent on purpose, so that the scaling test can tell whether alpha survives.
  image.fill(QColor(200, 30, 30, 128));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(PictureScalingTest, TheDrawnSizeIsTheFittedPictureInWholePixels) {
  // Sides round to the nearest pixel, so 104.4 x 160.6 fills as 104 x 161. With contain, a 200 x
  // 100 box gives a width of 100 * 390 / 600 = 65.
  const struct {
    QSizeF box;
    FitMode mode;
    QSize pixels;
  } cases[] = {
      {{104.4, 160.6}, FitMode::fill, {104, 161}},
      {{83.5, 128.5}, FitMode::contain, {84, 128}},  // the height holds
      {{200, 100}, FitMode::contain, {65, 100}},     // the width follows the height
      {{0.2, 0.2}, FitMode::fill, {1, 1}},           // never below a pixel
  };
  for (const auto& c : cases)
    EXPECT_EQ(drawn_pixel_size({390, 600}, c.box, c.mode), c.pixels)
        << c.box.width() << "x" << c.box.height();
}

TEST(PictureScalingTest, APictureIsScaledToEachSizeAndJunkGivesNoPicture) {
  const auto images = scaled_pictures(png_of({390, 600}), {{104, 160}, {83, 128}});
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].size(), QSize(104, 160));
  EXPECT_EQ(images[1].size(), QSize(83, 128));
  EXPECT_EQ(images[1].format(), QImage::Format_ARGB32_Premultiplied);
  // The fill is uniform, so an inner pixel must keep its alpha of 128 after scaling.
  EXPECT_EQ(qAlpha(images[1].pixel(40, 60)), 128);
  for (const QImage& i : scaled_pictures("not a picture", {{10, 10}})) EXPECT_TRUE(i.isNull());
}

TEST(PictureScalingTest, AFileIsReadOnceAsItsBytesAndAnUnreadableOneHasNoSize) {
  QTemporaryDir dir;
  const QString good = dir.filePath("card.png");
  const QString junk = dir.filePath("junk.png");
  QFile out(good);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(png_of({39, 60}));
  // Closed before it is read back, so that buffered bytes have reached the file.
  out.close();
  QFile bad(junk);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Starts like a PNG but breaks off, so the file opens and yet yields no size; the missing path
  // below covers a file that cannot be opened.
  bad.write("\x89PNG but no more");
  bad.close();
  const auto read = read_picture_source(good);
  EXPECT_EQ(read.size, QSize(39, 60));
  EXPECT_FALSE(read.bytes.isEmpty());
  for (const QString& path : {junk, dir.filePath("missing.png")}) {
    const auto none = read_picture_source(path);
    EXPECT_FALSE(none.size.isValid()) << path.toStdString();
    EXPECT_TRUE(none.bytes.isEmpty());
  }
}

}  // namespace
