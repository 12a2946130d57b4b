/*
 * Saves pictures to a temporary directory and checks that decoding them yields an image within the
 * given bound together with the size of the picture on disk.
 */
#include <widgetry/preview_decode.h>

#include <testsupport/gui_app.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DecodePreview, ScalesDownToTheBoundAndKeepsTheFullSize) {
  testsupport::gui_app();
  QTemporaryDir dir;
  const QString wide = dir.filePath(QStringLiteral("wide.png"));
  const QString small = dir.filePath(QStringLiteral("small.jpg"));
  QImage picture(400, 200, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(wide));
  ASSERT_TRUE(picture.scaled(50, 20).save(small));
  struct Case {
    QString file;
    QSize bound, image, full;
  };
  // 400 by 200 within 100 by 100 shrinks by 4 to 100 by 50, while a picture that already fits is
  // not enlarged. For a missing file the image is null, with size 0 by 0, but the full size is a
  // default QSize, which is invalid rather than zero.
  for (const Case& c : {
           Case{wide, {100, 100}, {100, 50}, {400, 200}},
           Case{wide, {1000, 1000}, {400, 200}, {400, 200}},
           Case{small, {100, 100}, {50, 20}, {50, 20}},
           Case{dir.filePath(QStringLiteral("gone.png")), {100, 100}, {0, 0}, {}},
       }) {
    const auto p = widgetry::decode_preview(c.file, c.bound);
    EXPECT_EQ(p.image.size(), c.image) << c.file.toStdString();
    EXPECT_EQ(p.full_size, c.full) << c.file.toStdString();
  }
}

}  // namespace
