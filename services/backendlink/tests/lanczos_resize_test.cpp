/*
 * Checks the downscaling in three layers: the kernel's values, the size computed for a box, and
 * the pixels of a resized image. The image tests use flat colour, fine stripes and a transparent
 * half, where wrong weights or careless alpha handling would show at once.
 */
#include <services/backendlink/lanczos_resize.h>

#include <gtest/gtest.h>

namespace backendlink {
namespace {

TEST(Lanczos, KernelIsOneAtZeroAndZeroAtTheOtherIntegers) {
  EXPECT_DOUBLE_EQ(lanczos3(0), 1.0);
  for (double x : {1.0, 2.0, -1.0, -2.0, 3.0, 4.5}) EXPECT_NEAR(lanczos3(x), 0.0, 1e-12) << x;
  EXPECT_GT(lanczos3(0.5), 0.5);
  EXPECT_LT(lanczos3(1.5), 0.0);  // the negative lobe that makes it sharper than bilinear
}

TEST(Lanczos, FitsIntoTheBoxKeepingTheProportions) {
  struct Case {
    QSize in, out;
  };
  // The longer side sets the scale and a picture that fits is left alone. For 5000 x 1 the height
  // would be 512 / 5000 = 0.1, which is held at 1 because an image needs at least one row.
  const Case cases[] = {{{3000, 2000}, {512, 341}}, {{2000, 3000}, {341, 512}},
                        {{512, 512}, {512, 512}},   {{300, 200}, {300, 200}},
                        {{5000, 1}, {512, 1}},      {{1024, 1024}, {512, 512}}};
  for (const Case& c : cases) EXPECT_EQ(fit_within(c.in, {512, 512}), c.out) << c.in.width();
}

TEST(Lanczos, KeepsFlatColourAndGivesTheExactSize) {
  QImage flat(97, 61, QImage::Format_RGBA8888);
  flat.fill(QColor(10, 200, 30, 255));
  // Neither 97 / 20 nor 61 / 13 is a whole number, so the weights differ from pixel to pixel and
  // must still add up to one.
  const QImage out = lanczos_resize(flat, {20, 13});
  ASSERT_EQ(out.size(), QSize(20, 13));
  EXPECT_EQ(out.format(), QImage::Format_RGBA8888);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out.pixel(x, y), flat.pixel(0, 0));
  }
}

TEST(Lanczos, AveragesFineDetailAndLendsNoColourFromTransparentPixels) {
  QImage stripes(64, 64, QImage::Format_RGBA8888);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
  }
  // Eight columns fall on one output pixel, half black and half white, so the mean is 127.5;
  // picking single source pixels would give pure black or white.
  const QColor grey = lanczos_resize(stripes, {8, 8}).pixelColor(4, 4);
  EXPECT_NEAR(grey.red(), 128, 3);

  // Left half opaque red, right half fully transparent green: no green may appear.
  QImage half(40, 20, QImage::Format_RGBA8888);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      half.setPixelColor(x, y, x < 20 ? QColor(255, 0, 0, 255) : QColor(0, 255, 0, 0));
    }
  }
  const QImage small = lanczos_resize(half, {10, 5});
  for (int x = 0; x < 10; ++x) {
    const QColor c = small.pixelColor(x, 2);
    // The colour of a fully transparent pixel is never seen, so it is not checked.
    if (c.alpha() > 0) {
      EXPECT_LE(c.green(), 2) << x;
    }
  }
  // The outer columns lie well away from the edge in the middle and must keep their full or zero
  // alpha.
  EXPECT_EQ(small.pixelColor(0, 2).alpha(), 255);
  EXPECT_EQ(small.pixelColor(9, 2).alpha(), 0);
}

}  // namespace
}  // namespace backendlink
