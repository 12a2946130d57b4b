/*
 * Packs files and frames into zip archives in memory and unpacks them again to compare names,
 * order and contents.
 */
#include <assets/generator/zip_archive.h>

#include <assets/tests/zip_entries.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZipArchiveTest, HoldsTheFilesInOrderAndIsTheSameEveryTime) {
  const std::vector<std::pair<std::string, QByteArray>> files = {
      {"frame_00.png", QByteArray("first")}, {"frame_01.png", QByteArray(5000, 'x')}};
  const QByteArray archive = assetgen::zip_archive(files);
  EXPECT_EQ(assettest::zip_entries(archive), files);
  // Packing twice must give identical bytes, so nothing that varies between calls, such as the
  // current time, may enter the archive.
  EXPECT_EQ(assetgen::zip_archive(files), archive);
}

TEST(ZipArchiveTest, FramesAreNumberedPngs) {
  QImage red(8, 8, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QImage blue(8, 8, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  const auto entries = assettest::zip_entries(assetgen::frame_archive({red, blue}));
  // Stops here on a wrong count, before the entries are indexed.
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].first, "frame_00.png");
  EXPECT_EQ(entries[1].first, "frame_01.png");
  EXPECT_EQ(QImage::fromData(entries[1].second).pixel(3, 3), QColor(Qt::blue).rgb());
}

}  // namespace
