/*
 * Feeds hand-written JSON records to the readers that turn server answers into friend, request and
 * open-table entries, and pins what each field becomes when it is missing, empty or of the wrong
 * type. The readers of friends and requests drop elements that are no objects, while the reader of
 * tables keeps such an entry and fills it with defaults. No window, server or shared state is
 * involved, so the tests do not depend on their order.
 */
#include <buddyboard/friend_entries.h>

#include <gtest/gtest.h>

namespace buddyboard {
namespace {

TEST(FriendEntriesTest, AFriendTakesThePanelsDefaults) {
  struct Case {
    Json record;
    std::string nickname;
    std::string email;
    long long level;
    bool online;
    bool in_table;
  };
  // The nickname falls back to the email and then to "Unknown": record 3 has no nickname and
  // record 4 an empty one, so both show their address, while record 5 has neither. In the last
  // record the array cannot serve as a nickname, so the email's number 12 becomes the text of both
  // fields, the level "high" becomes 1, and the string "no" still counts as online.
  const Case cases[] = {
      {{{"id", 2},
        {"nickname", "Bo"},
        {"email", "bo@x"},
        {"current_level", 7},
        {"online", 1},
        {"in_table", true}},
       "Bo",
       "bo@x",
       7,
       true,
       true},
      {{{"id", 3}, {"email", "cy@x"}}, "cy@x", "cy@x", 1, false, false},
      {{{"id", 4}, {"nickname", ""}, {"email", "d@x"}}, "d@x", "d@x", 1, false, false},
      {{{"id", 5}}, "Unknown", "", 1, false, false},
      // What a broken server might send: none of it stops the panel.
      {{{"id", nullptr},
        {"nickname", Json::array({"x"})},
        {"email", 12},
        {"current_level", "high"},
        {"online", "no"}},
       "12",
       "12",
       1,
       true,
       false},
  };
  for (const Case& c : cases) {
    const FriendEntry e = friend_entry(c.record);
    EXPECT_EQ(e.nickname, c.nickname) << c.record.dump();
    EXPECT_EQ(e.email, c.email) << c.record.dump();
    EXPECT_EQ(e.current_level, c.level) << c.record.dump();
    EXPECT_EQ(e.online, c.online) << c.record.dump();
    EXPECT_EQ(e.in_table, c.in_table) << c.record.dump();
  }
  // A null id has to read as no id at all, so that user_id can be tested before it is used.
  EXPECT_FALSE(friend_entry({{"id", nullptr}}).user_id);
}

TEST(FriendEntriesTest, RequestsReadTheOtherPartyOfTheirList) {
  const Json request = {{"id", 9},
                        {"from_user", {{"id", 2}, {"nickname", "Bo"}, {"current_level", 3}}},
                        {"to_user", {{"id", 1}, {"email", "me@x"}}}};
  // The record names both parties, and the row kind picks one: inbox reads from_user (id 2),
  // outbox reads to_user (id 1).
  const RequestEntry in = request_entry(request, RowKind::inbox);
  EXPECT_EQ(in.request_id, Json(9));
  EXPECT_EQ(in.user_id, Json(2));
  EXPECT_EQ(in.nickname, "Bo");
  EXPECT_EQ(in.current_level, 3);
  const RequestEntry out = request_entry(request, RowKind::outbox);
  EXPECT_EQ(out.user_id, Json(1));
  EXPECT_EQ(out.nickname, "me@x");
  // A party that is a string instead of an object counts as absent.
  const RequestEntry bare = request_entry({{"to_user", "nobody"}}, RowKind::outbox);
  EXPECT_FALSE(bare.request_id);
  EXPECT_FALSE(bare.user_id);
  EXPECT_EQ(bare.nickname, "Unknown");
}

TEST(FriendEntriesTest, OpenTablesTakeDefaultsAndTitlesWithinTheTable) {
  // Title levels are held within 1 to 13, so 99 becomes 13 and -3 becomes 1. The status is
  // compared with its case, so "Started" is not started.
  const Json tables = {{"t1", Json::object()},
                       {"t2",
                        {{"table_status", "started"},
                         {"host_id", 4},
                         {"host_nickname", "Di"},
                         {"host_email", "di@x"},
                         {"host_title_level", 13}}},
                       {"t3", {{"host_title_level", 99}, {"table_status", "Started"}}},
                       {"t4", {{"host_title_level", -3}, {"table_status", 5}}},
                       {"t5", "not a record"}};
  const std::vector<OpenTable> t = open_tables(tables);
  // The checks below index up to t[4], so a shorter result has to end the test here.
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].table_id, "t1");
  EXPECT_EQ(t[0].table_status, "waiting");
  EXPECT_EQ(t[0].host_nickname, "Player ");
  EXPECT_FALSE(t[0].host_id);
  EXPECT_EQ(t[0].host_title_level, 1);
  EXPECT_TRUE(t[1].started());
  EXPECT_EQ(t[1].host_id, Json(4));
  EXPECT_EQ(t[1].host_title_level, 13);
  EXPECT_FALSE(t[2].started());
  EXPECT_EQ(t[2].host_title_level, 13);
  EXPECT_EQ(t[3].host_title_level, 1);
  EXPECT_EQ(t[3].table_status, "5");
  EXPECT_EQ(t[4].host_nickname, "Player ");
  EXPECT_TRUE(open_tables(Json::array()).empty());
}

TEST(FriendEntriesTest, ListingsSkipWhatIsNotARecord) {
  EXPECT_EQ(friend_entries(Json::array({{{"id", 1}}, 5, "x", nullptr})).size(), 1u);
  EXPECT_TRUE(friend_entries(Json("x")).empty());
  EXPECT_EQ(request_entries(Json::array({{{"id", 1}}, Json::array()}), RowKind::inbox).size(), 1u);
}

}  // namespace
}  // namespace buddyboard
