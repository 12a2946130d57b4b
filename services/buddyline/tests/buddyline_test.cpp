/*
 * Checks the friends service through the API client against a fake HTTP server. The fixture tests
 * prepare an answer, make a call, and compare the returned record and often the request the server
 * saw. Answers come from the fake world's state or from a reply scripted for one coming request.
 * One test needs no server and feeds answer texts straight to table_ids_in_order.
 */
#include <services/backendlink/tests/api_fixture.h>
#include <services/buddyline/buddyline.h>
#include <testsupport/fakeserver/fake_world.h>

#include <gmock/gmock.h>

namespace buddyline {
namespace {

using backendlink::testing::ApiFixture;
using testsupport::ScriptedReply;

class BuddylineTest : public ApiFixture {
 protected:
  // The base must be set up first: it provides the api that the service is built on.
  void SetUp() override {
    ApiFixture::SetUp();
    service = std::make_unique<Buddyline>(*api);
  }
  std::unique_ptr<Buddyline> service;
};

// The record both listings and actions give when the server cannot be reached. The comparison is
// exact, so the space at the end of the text counts.
const Json OFFLINE = {{"error", "Connection not available. "}};

TEST_F(BuddylineTest, ListsFriendsWithTheirOpenTables) {
  const Json friends = {{{"id", 2}, {"nickname", "Bo"}, {"online", true}}};
  const Json tables = {{"77", {{"table_status", "waiting"}, {"host_id", 2}}}};
  server.with_world([&](testsupport::FakeWorld& w) {
    w.friends_answer = {{"friends", friends}, {"table_available", tables}};
  });
  const auto [ok, error, listed, open, ids] = service->list_friends();
  EXPECT_TRUE(ok);
  EXPECT_FALSE(error);
  EXPECT_EQ(listed, friends);
  EXPECT_EQ(open, tables);
  EXPECT_EQ(ids, std::vector<std::string>{"77"});
  EXPECT_EQ(only_request("/api/friends/").header("Authorization"), "Bearer " + issued.access);

  // An answer may leave out either list. The missing one reads as an empty value of its own type,
  // [] for friends and {} for tables, and the call still succeeds.
  for (const auto& [answer, friends_seen, tables_seen] :
       {std::tuple{Json{{"friends", friends}}, friends, Json::object()},
        std::tuple{Json{{"table_available", tables}}, Json::array(), tables}}) {
    server.script_once("GET", "/api/friends/", ScriptedReply::json(200, answer));
    const FriendsListing r = service->list_friends();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.friends, friends_seen);
    EXPECT_EQ(r.tables, tables_seen);
  }
}

// A record is read sorted by its keys; the tables' ids keep the server's order.
TEST(TableIdsInOrder, AreTheOpenTablesMemberNamesAsSent) {
  // Sorted keys would give 10, 42, 9 in the first case, so the expected 9, 10, 42 proves the sent
  // order; the nested x and y are not ids. The second case shows that a table_available inside a
  // friend is passed over for the top-level one. The cut-off text gives no ids although its 3
  // could already be read.
  const struct {
    const char* answer;
    std::vector<std::string> ids;
  } cases[] = {
      {R"({"table_available":{"9":{},"10":{"x":{"y":1}},"42":{}},"friends":[]})",
       {"9", "10", "42"}},
      {R"({"friends":[{"table_available":{"1":{}}}],"table_available":{"7":{}}})", {"7"}},
      {R"({"table_available":[]})", {}},
      {R"({"table_available":{"3":{}})", {}},  // cut short
      {"not JSON", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(table_ids_in_order(c.answer), c.ids) << c.answer;
}

// A listing accepts status 200 alone, so even a 201 with a good record is a failure. An error sent
// as a JSON record is passed on as it is, other text is wrapped with its status, and a 200 that
// cannot be read as a listing gets an Exception message.
TEST_F(BuddylineTest, ListingFailuresCarryTheirErrorRecordAndEmptyValues) {
  struct Case {
    std::optional<ScriptedReply> reply;  // none: the server cannot be reached
    Json error;
  };
  // The two literals must stay apart: the b of busy is a hex digit and would otherwise be read as
  // part of the last escape.
  const std::string bom_page = std::string("\xef\xbb\xbf") + "busy";
  const Case cases[] = {
      {ScriptedReply::json(201, {{"detail", "created?"}}), {{"detail", "created?"}}},
      {ScriptedReply::json(403, {{"message", "Banned"}}), {{"message", "Banned"}}},
      {ScriptedReply::text(404, "no such page"),
       {{"message", "Error 404"}, {"errors", "no such page"}}},
      // A page in another encoding: the record must still be one that can be written out.
      {ScriptedReply::text(502, "bad \xff gateway"),
       {{"message", "Error 502"}, {"errors", "bad \xef\xbf\xbd gateway"}}},
      // A UTF-8 page is its text byte for byte, a leading byte order mark included.
      {ScriptedReply::text(503, bom_page), {{"message", "Error 503"}, {"errors", bom_page}}},
      {ScriptedReply::json(200, Json::array({1})),
       {{"message", "Exception: the answer is not a record"}}},
      {ScriptedReply::html(200), {{"message", "Exception: the answer is not JSON"}}},
      {ScriptedReply::json(200, {{"friends", "x"}}),
       {{"message", "Exception: 'friends' is not a list"}}},
      {std::nullopt, OFFLINE},
  };
  for (const Case& c : cases) {
    auto client_ = c.reply ? client() : offline_client();
    Buddyline svc(*client_);
    if (c.reply) {
      server.script_once("GET", "/api/friends/", *c.reply);
      server.script_once("GET", "/api/friends/inbox/", *c.reply);
    }
    const FriendsListing f = svc.list_friends();
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.friends, Json::array());
    EXPECT_EQ(f.tables, Json::object());
    // The inbox does not read friends, so the answer with a bad friends member would not fail
    // there and is left out.
    if (c.reply && c.reply->body.find("friends") != std::string::npos) continue;
    const RequestListing r = svc.list_inbox();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.requests, Json::array());
  }
  EXPECT_TRUE(log.lines().size() > 0);  // the pipeline's own lines; the service writes none
  // The Exception texts belong to the returned record and must not turn up in any log message.
  EXPECT_THAT(log.messages(), ::testing::Each(::testing::Not(::testing::HasSubstr("Exception"))));
}

TEST_F(BuddylineTest, RequestListingsAskForAllOnlyWhenTold) {
  const Json requests = {{{"id", 5}, {"from_user", {{"id", 3}, {"email", "c@x"}}}}};
  server.with_world([&](testsupport::FakeWorld& w) { w.inbox_answer = {{"requests", requests}}; });
  const auto [ok, error, listed] = service->list_inbox(true);
  EXPECT_TRUE(ok);
  EXPECT_EQ(listed, requests);
  EXPECT_EQ(server.requests().back().target, "/api/friends/inbox/?status=all");
  EXPECT_TRUE(service->list_outbox().ok);
  EXPECT_EQ(server.requests().back().target, "/api/friends/outbox/");
  // A record without requests reads as an empty list, not as an error.
  server.script_once("GET", "/api/friends/outbox/", ScriptedReply::json(200, Json::object()));
  EXPECT_EQ(service->list_outbox(true).requests, Json::array());
}

// Each of the six calls is run seven times: two JSON successes, an empty 204, three failures and
// one unreachable server.
TEST_F(BuddylineTest, ActionsPostTheirBodyAndSucceedOnAny2xx) {
  struct Case {
    std::function<ActionResult(Buddyline&)> call;
    std::string path;
    std::string body;
  };
  // The bodies are compared as text. The message member is absent when no message is given, and an
  // id keeps its type: 5 goes out as a number, r-5 as a string.
  const Case cases[] = {
      {[](Buddyline& s) { return s.send_friend_request("bo@example.com"); },
       "/api/friends/request-by-email/", R"({"email":"bo@example.com"})"},
      {[](Buddyline& s) { return s.send_friend_request("bo@example.com", "hi!"); },
       "/api/friends/request-by-email/", R"({"email":"bo@example.com","message":"hi!"})"},
      {[](Buddyline& s) { return s.accept_request(5); }, "/api/friends/accept/",
       R"({"request_id":5})"},
      {[](Buddyline& s) { return s.decline_request("r-5"); }, "/api/friends/decline/",
       R"({"request_id":"r-5"})"},
      {[](Buddyline& s) { return s.cancel_request(6); }, "/api/friends/cancel/",
       R"({"request_id":6})"},
      {[](Buddyline& s) { return s.unfriend(2); }, "/api/friends/unfriend/",
       R"({"friend_user_id":2})"},
  };
  for (const Case& c : cases) {
    for (const ScriptedReply& reply : {ScriptedReply::json(200, {{"message", "ok"}}),
                                       ScriptedReply::json(201, {{"message", "made"}})}) {
      // Requests of earlier rounds must go first, as only_request is to find just the one made
      // here.
      server.clear_requests();
      server.script_once("POST", c.path, reply);
      const auto [ok, record] = c.call(*service);
      EXPECT_TRUE(ok) << c.path;
      EXPECT_EQ(record, Json::parse(reply.body)) << c.path;
      EXPECT_EQ(only_request(c.path).body, c.body);
    }
    // An empty body has no JSON to parse and still counts as success, with {} for its record.
    server.script_once("POST", c.path, ScriptedReply::empty(204));
    EXPECT_EQ(c.call(*service).record, Json::object());

    const std::vector<std::pair<ScriptedReply, Json>> failures = {
        {ScriptedReply::json(400, {{"message", "Already friends"}}),
         {{"message", "Already friends"}}},
        {ScriptedReply::html(500, "<h1>oops</h1>"),
         {{"message", "Error 500"}, {"errors", "<h1>oops</h1>"}}},
        {ScriptedReply::html(200, "<h1>proxy</h1>"),
         {{"message", "Exception: the answer is not JSON"}}},
    };
    for (const auto& [reply, error] : failures) {
      server.script_once("POST", c.path, reply);
      const ActionResult r = c.call(*service);
      EXPECT_FALSE(r.ok) << c.path;
      EXPECT_EQ(r.record, error) << c.path;
    }
    // The client has a name of its own so that it outlives the service built on it.
    const auto offline_api = offline_client();
    Buddyline unreachable(*offline_api);
    EXPECT_EQ(c.call(unreachable).record, OFFLINE);
  }
  server.clear_requests();
  EXPECT_TRUE(service->send_friend_request("nobody@example.com").record.contains("exists"));
}

// The record has the shape of OFFLINE but its own text. The final count shows that the calls fail
// before a request leaves.
TEST_F(BuddylineTest, WithoutASignInEveryCallFailsWithTheOfflineRecord) {
  tokens.usable = false;
  const Json auth = {{"error", "Authentication required. "}};
  EXPECT_EQ(service->list_friends().error, auth);
  EXPECT_EQ(service->list_outbox().error, auth);
  EXPECT_EQ(service->unfriend(1).record, auth);
  EXPECT_EQ(server.request_count(), 0u);
}

// A refused answer (deeper or larger than an answer may be) fails the call; a wide one is read.
TEST_F(BuddylineTest, EveryReaderRefusesDeepAndHugeAnswersAndTakesWideOnes) {
  using testsupport::JsonShape;
  // One way of reading an answer: name labels failures, answer is a good body that script_shaped
  // turns into each shape, and ok makes the call.
  struct Reader {
    const char* name;
    std::string method;
    std::string path;
    std::string answer;
    std::function<bool(Buddyline&)> ok;
  };
  const Reader readers[] = {
      {"friends", "GET", "/api/friends/", R"({"friends": []})",
       [](Buddyline& b) { return b.list_friends().ok; }},
      {"inbox", "GET", "/api/friends/inbox/", R"({"requests": []})",
       [](Buddyline& b) { return b.list_inbox().ok; }},
      {"accept", "POST", "/api/friends/accept/", R"({"ok": true})",
       [](Buddyline& b) { return b.accept_request(7).ok; }},
  };
  for (const Reader& r : readers) {
    for (const JsonShape shape : {JsonShape::deep, JsonShape::wide, JsonShape::huge}) {
      script_shaped(r.method, r.path, r.answer, shape);
      // Cleared so that a refusal found below comes from this call.
      log.clear();
      EXPECT_EQ(r.ok(*service), shape == JsonShape::wide) << r.name << " " << shape_name(shape);
      if (shape != JsonShape::wide) {
        EXPECT_TRUE(log.contains("Refused the answer to " + r.method)) << r.name;
      }
    }
  }
}

}  // namespace
}  // namespace buddyline
