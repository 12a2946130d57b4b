/*
 * Drives FakeFriendships directly, with no server or socket. call() plays one user's request to a
 * friends route, with two lookups over `names` in place of an account store, and names_in()
 * reduces a listing to one string of nicknames. The first test leads requests through accept,
 * decline, cancel and unfriend; the second sets the state by hand and reads one listing.
 */
#include <testsupport/fakeserver/fake_friendships.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testsupport {
namespace {

using Json = nlohmann::ordered_json;

// Mei (1), Bo (2) and Cy (3), each found by the address nickname@example.com.
class FakeFriendshipsTest : public ::testing::Test {
 protected:
  Json call(int user, const std::string& route, Json body = Json::object()) {
    const auto reply = kept.answer(
        route, body, user,
        [this](int id) -> std::optional<FakeFriendCard> {
          const auto it = names.find(id);
          if (it == names.end()) return std::nullopt;
          return FakeFriendCard{it->second, it->second + "@example.com", id};
        },
        [this](const std::string& email) -> std::optional<int> {
          for (const auto& [id, name] : names)
            if (name + "@example.com" == email) return id;
          return std::nullopt;
        });
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
    // check below then keeps an empty reply from being dereferenced.
    EXPECT_TRUE(reply.has_value()) << route;
    if (!reply) return Json();
    EXPECT_EQ(reply->status, 200) << route;
    return Json::parse(reply->body);
  }
  // The nicknames a listing names, in order.
  std::string names_in(int user, const std::string& route) {
    const Json answer = call(user, route);
    std::string out;
    const bool friends = route == "/friends/";
    // `answer` has to be a named variable: looping over a part of call()'s temporary would leave
    // the loop with a dangling reference.
    for (const Json& entry : answer[friends ? "friends" : "requests"]) {
      const Json& who =
          friends ? entry : entry[route == "/friends/inbox/" ? "from_user" : "to_user"];
      // Each name ends with a space, so one friend reads "Bo " and an empty listing "".
      out += who["nickname"].get<std::string>() + " ";
    }
    return out;
  }
  // The user's inbox must hold a request when this is called.
  Json first_request_id(int user) { return call(user, "/friends/inbox/")["requests"][0]["id"]; }

  FakeFriendships kept;
  std::map<int, std::string> names{{1, "Mei"}, {2, "Bo"}, {3, "Cy"}};
};

TEST_F(FakeFriendshipsTest, ARequestByEmailIsReceivedAndSentAndItsAnswersChangeThem) {
  EXPECT_EQ(call(1, "/friends/request-by-email/", {{"email", "Bo@example.com"}})["exists"], true);
  // An unknown address is no error: call() still expects status 200, and only `exists` tells the
  // difference.
  EXPECT_EQ(call(1, "/friends/request-by-email/", {{"email", "nobody@example.com"}})["exists"],
            false);
  EXPECT_EQ(names_in(2, "/friends/inbox/"), "Mei ");
  EXPECT_EQ(names_in(1, "/friends/outbox/"), "Bo ");
  EXPECT_EQ(names_in(1, "/friends/inbox/"), "");

  // Only the addressee accepts; then both are friends and the request is gone.
  call(1, "/friends/accept/", {{"request_id", first_request_id(2)}});
  // The id came from Bo's inbox and was right, but Mei sent the request, so her accept changes
  // nothing.
  EXPECT_EQ(names_in(1, "/friends/"), "");
  call(2, "/friends/accept/", {{"request_id", first_request_id(2)}});
  EXPECT_EQ(names_in(1, "/friends/"), "Bo ");
  EXPECT_EQ(names_in(2, "/friends/"), "Mei ");
  EXPECT_EQ(names_in(2, "/friends/inbox/"), "");
  EXPECT_EQ(names_in(1, "/friends/outbox/"), "");

  // A declined and a cancelled request leave no friendship.
  call(3, "/friends/request-by-email/", {{"email", "Mei@example.com"}});
  call(1, "/friends/decline/", {{"request_id", first_request_id(1)}});
  call(3, "/friends/request-by-email/", {{"email", "Bo@example.com"}});
  const Json sent = call(3, "/friends/outbox/")["requests"][0]["id"];
  // The id goes as text here and as a number in the calls above, so the routes must take both.
  call(3, "/friends/cancel/", {{"request_id", std::to_string(sent.get<int>())}});
  EXPECT_EQ(names_in(3, "/friends/"), "");
  EXPECT_EQ(names_in(3, "/friends/outbox/"), "");
  EXPECT_EQ(names_in(2, "/friends/inbox/"), "");

  // Bo ends the friendship, and it must vanish from Mei's list too.
  call(2, "/friends/unfriend/", {{"friend_user_id", 1}});
  EXPECT_EQ(names_in(1, "/friends/"), "");
}

TEST_F(FakeFriendshipsTest, FriendsShowTheirPresenceAndOnlyFriendsTablesAreOffered) {
  kept.make_friends(1, 2);
  kept.online = {2};
  kept.seated = {2, 3};
  // Bo's table 41 is expected below as "waiting". Cy is no friend of Mei, so table 42 must be
  // missing although Cy is seated.
  kept.open_tables = {{"41", 2, "Bo", 3, false}, {"42", 3, "Cy", 1, true}};
  const Json answer = call(1, "/friends/");
  ASSERT_EQ(answer["friends"].size(), 1u);
  EXPECT_EQ(answer["friends"][0]["online"], true);
  EXPECT_EQ(answer["friends"][0]["in_table"], true);
  // Compares the whole object, so an extra table fails the test; with ordered_json the order of
  // the keys counts as well.
  EXPECT_EQ(answer["table_available"], Json({{"41",
                                              {{"host_id", 2},
                                               {"host_nickname", "Bo"},
                                               {"host_title_level", 3},
                                               {"table_status", "waiting"}}}}));
}

}  // namespace
}  // namespace testsupport
