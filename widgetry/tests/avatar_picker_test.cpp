/*
 * Drives an avatar picker with simulated mouse events over a temporary folder holding one real
 * picture and one entry whose file is gone. The fixture opens the picker in a shown window; the
 * helpers find a row by its text and click it. Time comes from a virtual clock and pictures are
 * decoded on the global thread pool, so a test that needs the pixel line or the decoded preview
 * must call settle() first. The tests cover texts, preview, background decoding, reporting of the
 * choice, folder navigation and closing.
 */
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/avatar_picker.h>
#include <widgetry/float_layout.h>

#include <testsupport/gui_app.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using widgetry::AvatarPicker;

class AvatarPickerTest : public testsupport::GuiTest {
 protected:
  // Both files must exist before open() so that the list has an entry for each; old.png is deleted
  // only afterwards.
  AvatarPickerTest() {
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Qt::blue);
    img.save(dir.filePath(QStringLiteral("cat.png")));
    img.save(dir.filePath(QStringLiteral("old.png")));
    window.resize(800, 600);
    window.show();
    picker =
        new AvatarPicker({.start_path = dir.path(), .title = {}, .language = {}, .font_size = 16});
    picker->open(&window);
    // Listed, then gone from the disk: no longer a picture.
    QFile::remove(dir.filePath(QStringLiteral("old.png")));
  }
  QPoint row_of(const QString& name) {
    auto* list = picker->fc();
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->text() == name) return list->visualItemRect(list->item(i)).center();
    }
    // ADD_FAILURE() marks the test failed but does not stop it, so a point at (0, 0) is still
    // returned and clicked.
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
  }
  void double_click(const QString& name) {
    // What a double click delivers to a widget: press, release, double click, release.
    const QPoint at = row_of(name);
    // All these events go to the point found before the first press, even if that press changes
    // what the list shows there.
    QTest::mouseClick(picker->fc()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(picker->fc()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(picker->fc()->viewport(), Qt::LeftButton, {}, at);
  }
  void click(const QString& name) {
    QTest::mouseClick(picker->fc()->viewport(), Qt::LeftButton, {}, row_of(name));
  }
  // The pixel line's 0.1 s, the decode on the worker, and its result on the GUI thread.
  void settle() {
    clock.advance(0.1);
    // Blocks until the pool is idle, so the worker has handed over its result before run_due()
    // delivers it.
    QThreadPool::globalInstance()->waitForDone();
    clock.run_due();
  }
  // Members are destroyed in reverse order, so the clock, declared first, outlives the folder, the
  // window and the picker.
  testsupport::VirtualClock clock;
  QTemporaryDir dir;
  widgetry::FloatLayout window;
  AvatarPicker* picker;  // owned by the window once open
};

TEST_F(AvatarPickerTest, DefaultTitleAndLanguageTexts) {
  EXPECT_EQ(picker->title(), QStringLiteral("Choose an avatar image"));
  EXPECT_EQ(picker->info_text(), QStringLiteral("Select an image file to preview."));
  EXPECT_EQ(picker->btn_use()->text(), QStringLiteral("Select"));
  // The language changes the button and the hint, while the default title stays English.
  AvatarPicker chinese(
      {.start_path = {}, .title = {}, .language = QStringLiteral("CHN"), .font_size = -1});
  EXPECT_EQ(chinese.title(), QStringLiteral("Choose an avatar image"));
  EXPECT_EQ(chinese.btn_cancel()->text(), QStringLiteral("取消"));
  EXPECT_EQ(chinese.info_text(), QStringLiteral("请选择一个图片文件以预览。"));
  EXPECT_FALSE(chinese.auto_dismiss());
}

TEST_F(AvatarPickerTest, SelectingAPicturePreviewsItAndAnotherEntryResetsThePreview) {
  // Select stays disabled until a picture is chosen.
  EXPECT_FALSE(picker->btn_use()->isEnabled());
  click(QStringLiteral("cat.png"));
  EXPECT_TRUE(picker->btn_use()->isEnabled());
  EXPECT_EQ(picker->preview_img()->opacity(), 1.0);
  EXPECT_EQ(picker->preview_source(), dir.filePath(QStringLiteral("cat.png")));
  EXPECT_TRUE(picker->info_text().startsWith(QStringLiteral("[b]cat.png[/b]\n")));
  EXPECT_TRUE(picker->info_text().endsWith(QStringLiteral(" KB")));
  // Up to here the info ends with the file size; the pixel line is added only after the clock has
  // moved and the decode is done.
  settle();
  EXPECT_TRUE(picker->info_text().endsWith(QStringLiteral(" KB\n640x480 px")));
  // Still listed but no longer on the disk, so the choice clears the preview, dims it to 0.25 and
  // disables Select again.
  click(QStringLiteral("old.png"));
  EXPECT_FALSE(picker->btn_use()->isEnabled());
  EXPECT_EQ(picker->preview_img()->opacity(), 0.25);
  EXPECT_TRUE(picker->preview_source().isEmpty());
  EXPECT_EQ(picker->info_text(), picker->info_text_default());
}

// A large photo is decoded off the GUI thread, once, at the preview's size; its pixel line gives
// the photo's own size, whether the decode ends before or after the 0.1 s of the line.
TEST_F(AvatarPickerTest, APhotoIsDecodedInTheBackgroundAtThePreviewsSize) {
  QImage photo(3000, 2000, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  photo.save(dir.filePath(QStringLiteral("photo.jpg")));
  // The photo was saved after the fixture had opened the picker, so the path is set again for the
  // list to include it.
  picker->fc()->set_path(dir.path());
  click(QStringLiteral("photo.jpg"));
  // Straight after the click no texture may be there yet: one would mean that the click itself had
  // waited for the decode.
  EXPECT_TRUE(picker->preview_img()->texture().isNull()) << "decoded on the GUI thread";
  settle();
  const QImage& shown = picker->preview_img()->texture();
  // The limit is in device pixels: a 200x150 box at a ratio of 2 allows a texture of 400x300.
  const QSize box = picker->preview_img()->box().size() * picker->preview_img()->devicePixelRatio();
  ASSERT_FALSE(shown.isNull());
  // Up to 8 px a side is accepted even where the preview's box is smaller.
  EXPECT_LE(shown.width(), std::max(box.width(), 8));
  EXPECT_LE(shown.height(), std::max(box.height(), 8));
  EXPECT_LT(shown.width(), 3000);
  EXPECT_TRUE(picker->info_text().endsWith(QStringLiteral(" KB\n3000x2000 px")))
      << picker->info_text().toStdString();
  // A second match would mean that the pixel line had been added twice, once by the timer and once
  // by the decode.
  EXPECT_EQ(picker->info_text().count(QStringLiteral(" px")), 1);
}

TEST_F(AvatarPickerTest, DoubleClickAndSelectReportPicturesAndLeaveThePopupOpen) {
  QSignalSpy chosen(picker, &AvatarPicker::chosen);
  double_click(QStringLiteral("cat.png"));
  // The helper sends two presses, yet the picture is reported once.
  ASSERT_EQ(chosen.count(), 1);
  // A double click on an entry that is no picture reports nothing.
  double_click(QStringLiteral("old.png"));
  EXPECT_EQ(chosen.count(), 1);
  double_click(QStringLiteral("cat.png"));
  ASSERT_EQ(chosen.count(), 2);
  // The signal carries the full path, not just the name in the list.
  EXPECT_EQ(chosen.at(0).at(0).toString(), dir.filePath(QStringLiteral("cat.png")));
  EXPECT_TRUE(picker->is_open());
  // box_geometry() is in the parent's coordinates, so the button's position is subtracted to get
  // the local point that mouseClick() expects.
  QTest::mouseClick(picker->btn_use(), Qt::LeftButton, {},
                    picker->btn_use()->box_geometry().center() - picker->btn_use()->pos());
  EXPECT_EQ(chosen.count(), 3);
  // Deleted after it was selected: Select reports nothing.
  QFile::remove(dir.filePath(QStringLiteral("cat.png")));
  // Called directly, so the file check in the handler is tested whatever state the button is in.
  picker->on_use_this_image();
  EXPECT_EQ(chosen.count(), 3);
}

TEST_F(AvatarPickerTest, ItStaysInItsRootOpensOneFolderADoubleClickAndShowsWhereItIs) {
  QDir(dir.path()).mkpath(QStringLiteral("Albums/Live/Encore"));
  picker->dismiss();
  // The member is pointed at the new picker so that the helpers act on it, and the root is set
  // before it opens.
  picker =
      new AvatarPicker({.start_path = dir.path(), .title = {}, .language = {}, .font_size = 16});
  picker->fc()->set_root_path(dir.path());
  picker->open(&window);
  const QString root = QDir::cleanPath(dir.path());
  EXPECT_EQ(picker->path_label()->text(), QDir::toNativeSeparators(root));
  EXPECT_NE(picker->fc()->item(0)->text(), QStringLiteral("..")) << "no way up from the root";
  // The second click lands where the opened folder's first subfolder now lies: not opened.
  double_click(QStringLiteral("Albums/"));
  EXPECT_EQ(picker->fc()->path(), root + QStringLiteral("/Albums"));
  EXPECT_EQ(picker->path_label()->text(),
            QDir::toNativeSeparators(root + QStringLiteral("/Albums")));
  // Only now does Live open, by a click of its own; the double click above stopped at Albums.
  click(QStringLiteral("Live/"));
  EXPECT_EQ(picker->fc()->path(), root + QStringLiteral("/Albums/Live")) << "a click opens one";
  // Two steps up, from Albums/Live to Albums and then to the root, where the entry for going up is
  // gone again.
  click(QStringLiteral(".."));
  click(QStringLiteral(".."));
  EXPECT_EQ(picker->fc()->path(), root);
  EXPECT_NE(picker->fc()->item(0)->text(), QStringLiteral(".."));
}

TEST_F(AvatarPickerTest, TouchOutsideKeepsItOpenAndCancelCloses) {
  // A press near the picker's corner, away from its content, must not dismiss it, in line with
  // auto_dismiss() being false.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(picker->is_open());
  QTest::mouseClick(picker->btn_cancel(), Qt::LeftButton, {},
                    picker->btn_cancel()->box_geometry().center() - picker->btn_cancel()->pos());
  EXPECT_FALSE(picker->is_open());
}

}  // namespace
