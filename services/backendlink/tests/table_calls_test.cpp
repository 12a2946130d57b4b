/*
 * Runs every table call through one list of cases, each with its expected path, body, error text
 * and log prefix. The first test checks the request and the answer on success, the second the
 * failure record and the log for bad answers and for an offline client. The last one checks that
 * malformed ids are stopped before a request is made. A new table call is covered by the first two
 * as soon as it is added to the list.
 */
#include <services/backendlink/tests/api_fixture.h>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

namespace backendlink::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// One call with everything expected of it. The call takes the client as an argument, so the same
// case can run against the connected and the offline one.
struct TableCall {
  const char* name;
  std::function<Json(Backendlink&)> call;
  std::string path;
  std::optional<std::string> body;  // none: no body at all
  std::string error;
  std::string log_prefix;  // empty: the call logs nothing
};

// Ids are given both as numbers and as text, and both end up in the path. The decline case passes
// the id alone, which shows what is sent for the rest: a null host_id and the nickname "Player".
std::vector<TableCall> table_calls() {
  return {
      {"create", [](Backendlink& a) { return a.create_game_table(); }, "/api/table/create/", "{}",
       "Failed to create game table.", "Failed to create game table: "},
      {"create with friends",
       [](Backendlink& a) {
         return a.create_game_table({{std::to_string(17), "Bo"}});
       },
       "/api/table/create/", R"({"together_list":{"17":"Bo"}})", "Failed to create game table.",
       "Failed to create game table: "},
      {"join", [](Backendlink& a) { return a.join_game_table(42); }, "/api/table/join/42/",
       std::nullopt, "Failed to join game table.", ""},
      {"leave", [](Backendlink& a) { return a.leave_game_table("t-7"); }, "/api/table/leave/t-7/",
       std::nullopt, "Failed to leave game table.", "Failed to leave game table: "},
      {"decline", [](Backendlink& a) { return a.decline_game_table(5); }, "/api/table/decline/5/",
       R"({"host_id":null,"user_nickname":"Player"})", "Failed to decline game table.",
       "Failed to decline game table: "},
      {"request join", [](Backendlink& a) { return a.request_join_game_table(5, "Ann"); },
       "/api/table/request-join/5/", R"({"nickname":"Ann"})", "Failed to request join game table.",
       "Failed to request join game table: "},
      {"respond", [](Backendlink& a) { return a.respond_join_request(9, "approve"); },
       "/api/table/respond-join/9/", R"({"decision":"approve"})",
       "Failed to respond to join request.", "Failed to respond to join request: "},
      {"chat", [](Backendlink& a) { return a.send_table_message(5, "Ann", "hi"); },
       "/api/table/chat/5/", R"({"sender_nickname":"Ann","message":"hi"})",
       "Failed to send table message.", "Failed to send table message: "},
  };
}

// The full record of a failed call. All three members are compared, so a call that drops the empty
// message would fail.
Json failure(const std::string& error) {
  return {{"ok", false}, {"message", ""}, {"error", error}};
}

TEST_F(ApiFixture, EveryTableCallPostsItsBodyAndGivesTheAnswerOn200) {
  for (const TableCall& c : table_calls()) {
    server.clear_requests();
    // The extra seat_no shows that the answer is handed on whole and not reduced to its ok member.
    server.script_once("POST", c.path, ScriptedReply::json(200, {{"ok", true}, {"seat_no", 2}}));
    EXPECT_EQ(c.call(*api), Json({{"ok", true}, {"seat_no", 2}})) << c.name;
    const auto sent = only_request(c.path);
    EXPECT_EQ(sent.method, "POST");
    // A body of {} and no body at all are different requests: create sends the first, join and
    // leave the second.
    if (c.body) {
      EXPECT_EQ(sent.body, *c.body) << c.name;
    } else {
      EXPECT_TRUE(sent.body.empty()) << c.name;
    }
  }
}

TEST_F(ApiFixture, AnyOtherAnswerGivesTheCallsFailureRecordAndLogLine) {
  for (const TableCall& c : table_calls()) {
    // Three ways to miss: a good record with a status other than 200, a page that is not JSON, and
    // a 200 whose JSON is the number 5 and not a record. None of their content may reach the
    // result.
    for (const ScriptedReply& reply : {ScriptedReply::json(201, {{"ok", true}, {"n", 1}}),
                                       ScriptedReply::html(502), ScriptedReply::json(200, 5)}) {
      log.clear();
      server.script_once("POST", c.path, reply);
      EXPECT_EQ(c.call(*api), failure(c.error)) << c.name << reply.body;
      // The join call writes nothing itself, so its log must be empty. The others must leave an
      // error line that starts with their own prefix.
      if (c.log_prefix.empty()) {
        EXPECT_TRUE(log.lines().empty()) << c.name;
      } else {
        EXPECT_THAT(log.lines(), Contains(HasSubstr("ERROR " + c.log_prefix))) << c.name;
      }
    }
    log.clear();
    // Without a connection the result is the same record as for a bad answer. The cause appears
    // only in the log.
    EXPECT_EQ(c.call(*offline_client()), failure(c.error)) << c.name;
    if (!c.log_prefix.empty()) {
      EXPECT_THAT(log.lines(),
                  Contains("ERROR " + c.log_prefix + "{'error': 'Connection not available. '}"));
    }
  }
}

TEST_F(ApiFixture, AnIdThatIsNotAPlainTokenNeverReachesThePath) {
  // The ids hold path steps, a query, percent signs, a space, or nothing. Put into the path as
  // they are, they could lead to another endpoint, so only plain tokens are let through.
  for (const char* id : {"../../logout", "5/../../x", "5?admin=1", "%2e%2e", "", "a b"}) {
    EXPECT_EQ(api->join_game_table(id), failure("Failed to join game table.")) << id;
    EXPECT_EQ(api->send_table_message(id, "Ann", "hi"), failure("Failed to send table message."));
  }
  // The record alone would look the same after a failed request, so the count is what proves that
  // nothing was sent.
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_THAT(log.lines(), Contains(HasSubstr("Refused an id that is not a plain token")));
  EXPECT_THAT(log.lines(), Not(Contains(HasSubstr("Failed to join"))));
}

}  // namespace
}  // namespace backendlink::testing
