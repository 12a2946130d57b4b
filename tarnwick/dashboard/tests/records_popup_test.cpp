/*
 * Runs two RecordsPopups owners side by side over separate table roots, then lets just one of them
 * open a second popup and compares what happens to both popups and both after_closed callbacks.
 */
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/settings/tests/settings_fixture.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace tarnwick::dashboard::testing {
namespace {

using RecordsPopupTest = settings::testing::SettingsTest;

// Two owners, each with its table: a popup one opens neither closes the other's nor is what the
// other waits for.
TEST_F(RecordsPopupTest, EachOwnerClosesAndWaitsForItsOwnPopupOnly) {
  show_table();
  screens::SinglePlayerScreen other(screens::screen_context(app(), window.size()));
  RecordsPopups mine;
  RecordsPopups theirs;
  // QPointer becomes null when its popup is deleted, so the later checks can ask about a popup
  // that may be gone.
  const QPointer<RecordsPopup> first(mine.open(app(), &root(), true));
  const QPointer<RecordsPopup> their_popup(theirs.open(app(), other.root, false));
  settle();
  ASSERT_TRUE(first && their_popup);
  EXPECT_TRUE(first->is_open()) << "another owner's popup closes none of mine";
  EXPECT_EQ(mine.last(), first.data());
  EXPECT_EQ(theirs.last(), their_popup.data());

  // Both callbacks are registered while both popups are open; the next open by one owner must set
  // one flag and leave the other.
  bool mine_closed = false;
  bool theirs_closed = false;
  mine.after_closed([&] { mine_closed = true; });
  theirs.after_closed([&] { theirs_closed = true; });
  const QPointer<RecordsPopup> second(mine.open(app(), &root(), false));
  settle();
  EXPECT_FALSE(first && first->is_open()) << "my next popup closes my last one";
  EXPECT_TRUE(mine_closed);
  EXPECT_EQ(mine.last(), second.data());
  ASSERT_TRUE(their_popup);
  EXPECT_TRUE(their_popup->is_open());
  EXPECT_FALSE(theirs_closed);
}

}  // namespace
}  // namespace tarnwick::dashboard::testing
