/*
 * Checks that the chooser lists folders and the files its filter lets through, climbs with ".."
 * and stays within a root folder once one is set. The fixture builds a temporary tree with home
 * and program side by side; the tests read the entries' texts and emit itemClicked to open one.
 * The path rule behind the root, folder_within, is tested alone on plain strings.
 */
#include <widgetry/file_chooser_list.h>

#include <testsupport/gui_app.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using widgetry::FileChooserList;

QStringList entries(const FileChooserList& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

// Opens the entry with that text as a click on it does.
void open_entry(FileChooserList& list, const QString& text) {
  for (int i = 0; i < list.count(); ++i) {
    if (list.item(i)->text() == text) {
      emit list.itemClicked(list.item(i));
      // Opening a folder replaces the entries, so the loop must not go on over them.
      return;
    }
  }
  ADD_FAILURE() << "no entry " << text.toStdString();
}

class FileChooserListTest : public testsupport::GuiTest {
 protected:
  FileChooserListTest() {
    QDir(dir.path()).mkpath(QStringLiteral("home/Music/Albums"));
    QDir(dir.path()).mkpath(QStringLiteral("program/assets"));
    // Opening for writing creates the empty files, which needs the Music folder made above. The
    // *.ogg filter is expected to leave notes.txt out.
    QFile(home() + QStringLiteral("/Music/song.ogg")).open(QIODevice::WriteOnly);
    QFile(home() + QStringLiteral("/Music/notes.txt")).open(QIODevice::WriteOnly);
  }
  QString home() const { return dir.path() + QStringLiteral("/home"); }
  QTemporaryDir dir;
  FileChooserList list{{QStringLiteral("*.ogg")}};
};

TEST_F(FileChooserListTest, WithoutARootTheParentIsAlwaysOffered) {
  list.set_path(home() + QStringLiteral("/Music"));
  EXPECT_EQ(entries(list), (QStringList{"..", "Albums/", "song.ogg"}));
  open_entry(list, QStringLiteral(".."));
  open_entry(list, QStringLiteral(".."));
  EXPECT_EQ(list.path(), QDir::cleanPath(dir.path()));
  EXPECT_TRUE(entries(list).contains(QStringLiteral("program/")));
}

TEST_F(FileChooserListTest, TheRootEndsTheClimbAndAPathOutsideItOpensTheRoot) {
  list.set_path(home() + QStringLiteral("/Music/Albums"));
  list.set_root_path(home());
  EXPECT_EQ(list.path(), home() + QStringLiteral("/Music/Albums")) << "inside the root: kept";
  // Two steps lead from Albums through Music to home, where ".." is no longer offered.
  open_entry(list, QStringLiteral(".."));
  open_entry(list, QStringLiteral(".."));
  EXPECT_EQ(list.path(), home());
  EXPECT_FALSE(entries(list).contains(QStringLiteral("..")))
      << entries(list).join(' ').toStdString();

  // Covers a sibling folder, ".." at the end and in the middle, and a name that merely starts with
  // the root's. The middle two start with the root's path as text, so paths have to be resolved
  // before they are compared.
  for (const QString& outside :
       {dir.path() + QStringLiteral("/program/assets"), home() + QStringLiteral("/.."),
        home() + QStringLiteral("/Music/../../program"), home() + QStringLiteral("x")}) {
    list.set_path(outside);
    EXPECT_EQ(list.path(), home()) << outside.toStdString();
  }
  list.set_root_path({});
  list.set_path(dir.path() + QStringLiteral("/program"));
  EXPECT_EQ(list.path(), QDir::cleanPath(dir.path() + QStringLiteral("/program")));
}

TEST(FolderWithinTest, ARootHoldsItselfAndWhatLiesBelowIt) {
  // A folder whose name only begins like the root's is outside, so the match must end at a slash.
  // The root "/" already ends in one, and an empty root holds everything.
  const struct {
    const char* folder;
    const char* root;
    bool within;
  } cases[] = {{"/home/mei/Music", "/home/mei", true}, {"/home/mei", "/home/mei", true},
               {"/home/meier", "/home/mei", false},    {"/home", "/home/mei", false},
               {"/opt/tarnwick", "/", true},           {"/opt/tarnwick", "", true}};
  for (const auto& c : cases)
    EXPECT_EQ(widgetry::folder_within(c.folder, c.root), c.within) << c.folder << " in " << c.root;
}

}  // namespace
