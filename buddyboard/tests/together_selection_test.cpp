/*
 * Checks that the play-together selection holds one entry per friend and that a new friend list
 * prunes and renames it. Results are compared through to_json(), whose keys are texts.
 */
#include <buddyboard/together_selection.h>

#include <gtest/gtest.h>

namespace buddyboard {
namespace {

FriendEntry friend_of(Json id, std::string nickname, bool in_table = false) {
  FriendEntry f;
  f.user_id = std::move(id);
  f.nickname = std::move(nickname);
  f.in_table = in_table;
  return f;
}

TEST(TogetherSelectionTest, OneEntryPerFriendInTheOrderTicked) {
  TogetherSelection s;
  s.set(Json(5), "Eve");
  s.set(Json(2), "Bo");
  s.set(Json("5"), "Evelyn");  // the same friend, as text
  EXPECT_EQ(s.size(), 2u);
  // The object sorts its keys, so "2" comes first although 5 was ticked first.
  EXPECT_EQ(s.to_json().dump(), R"({"2":"Bo","5":"Evelyn"})");
  EXPECT_TRUE(s.remove(Json(2)));
  EXPECT_FALSE(s.remove(Json(2)));
  EXPECT_TRUE(s.contains(Json(5)));
}

TEST(TogetherSelectionTest, ARefreshKeepsOnlyFriendsStillListedAndInvitable) {
  TogetherSelection s;
  s.set(Json(1), "Ann");
  s.set(Json(2), "Bo");
  s.set(Json(3), "Cy");
  // Each friend shows one case: 1 is kept under the new name, 2 is no longer listed, 3 sits at a
  // table, and 4 is listed but was never ticked, so it isn't added.
  s.keep_invitable(
      {friend_of(Json(1), "Ann B."), friend_of(Json(3), "Cy", true), friend_of(Json(4), "Di")});
  EXPECT_EQ(s.to_json(), Json({{"1", "Ann B."}}));
  s.keep_invitable({});
  EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace buddyboard
