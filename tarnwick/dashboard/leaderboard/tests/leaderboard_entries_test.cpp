/*
 * Hand-built JSON goes through the leaderboard's checks, and the tests compare what comes out with
 * what may be shown. One group puts single records through check_entry, where a bad rank, nickname
 * or level costs the whole entry but a bad avatar is merely emptied. The other passes whole
 * answers to check_leaderboard, which sorts, cuts and counts, and to has_results, a shallower test
 * of the outer value. No widget is involved.
 */
#include <tarnwick/dashboard/leaderboard/leaderboard_entries.h>

#include <gtest/gtest.h>

namespace leaderboard_ui {
namespace {

using Json = nlohmann::json;

// Gives a record that passes the checks unless an argument spoils it, so a case can vary one field
// and leave the rest good.
Json entry(long long rank, const char* nickname = "Mei", long long level = 3) {
  return {{"rank", rank},
          {"user_id", 7},
          {"nickname", nickname},
          {"level", level},
          {"avatar", "avatar_12.png"}};
}

TEST(LeaderboardEntries, EachFieldIsCheckedBeforeAnEntryIsShown) {
  struct Case {
    const char* name;
    Json entry;
    bool shown;
  };
  const Case cases[] = {
      {"a whole entry", entry(1), true},
      {"rank 0", entry(0), false},
      {"a negative rank", entry(-4), false},
      {"a rank past the bound", entry(MAX_RANK + 1), false},
      {"a rank as text", Json{{"rank", "1"}, {"nickname", "Mei"}, {"level", 1}}, false},
      {"a rank with a fraction", Json{{"rank", 1.5}, {"nickname", "Mei"}, {"level", 1}}, false},
      {"no nickname", Json{{"rank", 1}, {"level", 1}}, false},
      {"an empty nickname", entry(1, ""), false},
      {"a nickname of blanks", entry(1, "   "), false},
      {"a nickname as a number", Json{{"rank", 1}, {"nickname", 5}, {"level", 1}}, false},
      {"a nickname of 101 characters", entry(1, std::string(101, 'x').c_str()), false},
      {"a nickname of 100 Chinese characters",
       entry(1,
             [] {
               // The string is static so that the pointer from c_str() is still valid once the
               // lambda has returned. It holds 100 characters but 300 bytes in UTF-8, and so shows
               // that the limit of 100 counts characters, not bytes.
               static std::string s;
               for (int i = 0; i < 100; ++i) s += "梅";
               return s.c_str();
             }()),
       true},
      {"a nickname that is not UTF-8", entry(1, "\xff\xfe"), false},
      {"level 0", entry(1, "Mei", 0), false},
      {"a level past the bound", entry(1, "Mei", MAX_LEVEL + 1), false},
      {"no level", Json{{"rank", 1}, {"nickname", "Mei"}}, false},
      {"not a record", Json::array({1, "Mei", 3}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_entry(c.entry).has_value(), c.shown) << c.name;
  }
}

TEST(LeaderboardEntries, ANicknameIsShownWithoutControlsOrDirectionOverrides) {
  // The literal is split before "Eve" because E is a hex digit and would be read as part of the
  // \xae escape. The two direction controls vanish without a trace, while \a and \x1b each become
  // a space, which gives the two spaces before "[31m".
  const auto checked = check_entry(entry(1,
                                         "\xe2\x80\xae"
                                         "Eve\a\x1b[31m\xe2\x81\xa6"));
  ASSERT_TRUE(checked.has_value());
  EXPECT_EQ(checked->nickname, "Eve  [31m");
  // Nothing but direction marks leaves an empty nickname, and the entry is refused like one sent
  // empty.
  EXPECT_FALSE(check_entry(entry(1, "\xe2\x80\xae\xe2\x80\x8f")).has_value());
}

TEST(LeaderboardEntries, AnAvatarThatIsNoPlainPictureNameShowsTheDefault) {
  const std::pair<Json, std::string> cases[] = {
      {"avatar_12.png", "avatar_12.png"},
      {"Photo.JPG", "Photo.JPG"},
      {"../../etc/passwd", ""},
      {"/tmp/a.png", ""},
      {"https://x.example/a.png", ""},
      {"C:evil.png", ""},
      {".hidden.png", ""},
      {"notes.txt", ""},
      {std::string(300, 'a') + ".png", ""},
      {42, ""},
      {nullptr, ""},
  };
  // A refused avatar must not cost the player the row: check_entry still gives a value, with an
  // empty avatar for which the panel has its default picture.
  for (const auto& [avatar, shown] : cases) {
    Json e = entry(1);
    e["avatar"] = avatar;
    const auto checked = check_entry(e);
    ASSERT_TRUE(checked.has_value()) << avatar.dump();
    EXPECT_EQ(checked->avatar, shown) << avatar.dump();
  }
}

TEST(LeaderboardEntries, ANicknameIsShownOnOneLine) {
  // The newline inside turns into a space, and the tab at the end is trimmed away.
  EXPECT_EQ(check_entry(entry(1, "Mei\nLi\t"))->nickname, "Mei Li");
}

TEST(LeaderboardEntries, CategoriesAreSortedByRankCutAndCounted) {
  const Json results = {
      {"level", Json::array({entry(3, "C"), entry(1, "A"), entry(0, "bad"), entry(2, "B")})},
      {"wins", Json::array({entry(1, "W")})},
      {"empty", Json::array()},
      {"not a list", "x"},
  };
  // With a cut of 2, "level" keeps ranks 1 and 2. C, at rank 3, is valid and merely cut, so it
  // does not count as left out; the entry with rank 0 does.
  const CheckedLeaderboard board = check_leaderboard(results, 2);
  ASSERT_EQ(board.categories.size(), 2u);
  EXPECT_EQ(board.categories[0].name, "level");
  ASSERT_EQ(board.categories[0].entries.size(), 2u);
  EXPECT_EQ(board.categories[0].entries[0].nickname, "A");
  EXPECT_EQ(board.categories[0].entries[1].nickname, "B");
  EXPECT_EQ(board.categories[1].name, "wins");
  EXPECT_EQ(board.entries_left_out, 1u);
  EXPECT_EQ(board.categories_left_out, 1u);
}

TEST(LeaderboardEntries, AListIsOneUnnamedCategoryAndNothingValidIsEmpty) {
  const CheckedLeaderboard list = check_leaderboard(Json::array({entry(1)}), 20);
  ASSERT_EQ(list.categories.size(), 1u);
  EXPECT_EQ(list.categories[0].name, "");
  EXPECT_TRUE(check_leaderboard(Json::array({entry(0)}), 20).empty());
  EXPECT_TRUE(check_leaderboard("junk", 20).empty());
  EXPECT_FALSE(has_results(Json::object()));
  EXPECT_FALSE(has_results(Json::array()));
  EXPECT_FALSE(has_results(nullptr));
  // has_results does not look inside a category, so an empty list still counts as a result. A
  // caller has to ask the checked board's empty() as well.
  EXPECT_TRUE(has_results(Json{{"level", Json::array()}}));
}

}  // namespace
}  // namespace leaderboard_ui
