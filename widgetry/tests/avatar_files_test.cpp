/*
 * Checks the size text, the picture test and the extension parser behind the avatar picker, using
 * real files in a temporary folder where existence matters.
 */
#include <widgetry/avatar_files.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AvatarFilesTest, SizeTextRoundsHalvesToEven) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  // In units of 1024 bytes these are 0.5, 1.5, 2.5, 12.5 and 1024: the halves go to 0, 2, 2 and
  // 12, the even neighbour each time.
  for (const Case& c : {Case{512, "0 KB"}, Case{1536, "2 KB"}, Case{2560, "2 KB"},
                        Case{12800, "12 KB"}, Case{1048576, "1024 KB"}}) {
    EXPECT_EQ(widgetry::size_text(c.bytes).toStdString(), c.text) << c.bytes;
  }
}

TEST(AvatarFilesTest, OnlyExistingFilesWithAPictureExtensionArePictures) {
  QTemporaryDir dir;
  auto touch = [&](const char* name) {
    QFile f(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  touch("Photo.JPG");
  touch("notes.txt");
  touch(".png");
  touch("a.b.tiff");
  // A folder with a picture's extension must still be refused.
  QDir(dir.path()).mkdir(QStringLiteral("pics.png"));
  struct Case {
    const char* name;
    bool picture;
  };
  for (const Case& c : {Case{"Photo.JPG", true}, Case{"a.b.tiff", true}, Case{"notes.txt", false},
                        Case{"pics.png", false}, Case{"gone.png", false}, Case{".png", false}}) {
    EXPECT_EQ(widgetry::is_image(dir.filePath(QString::fromUtf8(c.name))), c.picture) << c.name;
  }
  // Leading dots belong to the name, and a dot in a folder's name does not count.
  EXPECT_EQ(widgetry::file_extension(QStringLiteral("/x/..png")), QString());
  EXPECT_EQ(widgetry::file_extension(QStringLiteral("/x.d/noext")), QString());
}

}  // namespace
