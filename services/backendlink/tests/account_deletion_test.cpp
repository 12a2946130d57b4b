/*
 * Checks what delete_account sends and how it sorts the answers into outcomes. Only a server
 * record that confirms the deletion counts as deleted; an error status is a refusal, a success
 * status without that record is unconfirmed, and silence is no answer. The tests share one request
 * constant and the fixture's client. Two of them ask for the profile afterwards, to see whether
 * the account itself is gone or still there.
 */
#include <services/backendlink/account_deletion.h>
#include <services/backendlink/tests/api_fixture.h>

#include <nlohmann/json.hpp>

namespace backendlink::testing {
namespace {

// The values stand in the order reason, platform, app version, language, as the expected body in
// the first test shows.
const AccountDeletionRequest REQUEST{"privacy_concern", "linux", "1.2", "zh-hans"};

TEST_F(ApiFixture, AccountDeletionSendsTheReasonAndRemovesTheAccount) {
  const AccountDeletionResult r = delete_account(*api, REQUEST);
  EXPECT_TRUE(r.deleted());
  EXPECT_EQ(r.status_code, 200);
  const auto request = only_request("/api/account/delete/");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.json(), (nlohmann::ordered_json{{"reason", "privacy_concern"},
                                                    {"platform", "linux"},
                                                    {"app_ver", "1.2"},
                                                    {"language", "zh-hans"}}));
  // The account is gone: its token no longer opens the profile.
  EXPECT_EQ(api->request("GET", "/dataprofile/").status_code, 401);
  EXPECT_TRUE(log.contains("Account deleted at the server (reason privacy_concern)."));
}

// The request goes through the token check, which refreshes an expired token; without a usable
// token nothing is sent.
TEST_F(ApiFixture, AccountDeletionAsksForAFreshTokenFirst) {
  const int before = tokens.checks;
  EXPECT_TRUE(delete_account(*api, REQUEST).deleted());
  // Only a rise is required, so the test does not fix how many checks one call makes.
  EXPECT_GT(tokens.checks, before);
  // The stored token is read after the call: if the check replaced it, the request must carry the
  // new one.
  EXPECT_EQ(only_request("/api/account/delete/").header("Authorization"),
            "Bearer " + tokens.access_token());
}

TEST_F(ApiFixture, AccountDeletionWithoutAUsableTokenSendsNothing) {
  tokens.usable = false;
  // The same outcome as an unreachable server; the empty request list is what shows that nothing
  // went out.
  EXPECT_EQ(delete_account(*api, REQUEST).outcome, AccountDeletionOutcome::no_answer);
  EXPECT_TRUE(server.requests_to("/api/account/delete/").empty());
}

TEST_F(ApiFixture, AccountDeletionOutcomesOtherThanTheServersRecordKeepTheAccount) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    AccountDeletionOutcome outcome;
    // Filled from "error" or "detail" on a refusal, and empty in the other rows, even where the
    // record has a "message".
    std::string server_text;
  };
  // The status decides first: the 502 page is a refusal although it holds no record. Among the
  // success answers, {"ok": false} and a record without "ok" are both unconfirmed, just like plain
  // text or an empty 204.
  const Case cases[] = {
      {"refused with an error", ScriptedReply::json(403, {{"error", "Not now."}}),
       AccountDeletionOutcome::refused, "Not now."},
      {"refused with a detail", ScriptedReply::json(409, {{"detail", "Busy."}}),
       AccountDeletionOutcome::refused, "Busy."},
      {"a server fault page", ScriptedReply::html(502), AccountDeletionOutcome::refused, ""},
      {"no answer in time", ScriptedReply::hang(), AccountDeletionOutcome::no_answer, ""},
      {"a captive portal's page", ScriptedReply::html(200), AccountDeletionOutcome::unconfirmed,
       ""},
      {"an empty 204", ScriptedReply::empty(204), AccountDeletionOutcome::unconfirmed, ""},
      {"a 200 of plain text", ScriptedReply::text(200, "OK"), AccountDeletionOutcome::unconfirmed,
       ""},
      {"the server's record saying no", ScriptedReply::json(200, {{"ok", false}}),
       AccountDeletionOutcome::unconfirmed, ""},
      {"a JSON list", ScriptedReply::json(200, nlohmann::ordered_json::array()),
       AccountDeletionOutcome::unconfirmed, ""},
      {"a record without \"ok\"", ScriptedReply::json(200, {{"message", "Welcome"}}),
       AccountDeletionOutcome::unconfirmed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scripted reply takes the place of the server's own deletion, so the account outlives all
    // ten rows and the profile request after the loop can succeed.
    server.script_once("POST", "/api/account/delete/", c.reply);
    const AccountDeletionResult r = delete_account(*api, REQUEST);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.server_text, c.server_text);
    EXPECT_FALSE(r.deleted());
  }
  // Still there.
  EXPECT_EQ(api->request("GET", "/dataprofile/").status_code, 200);
}

TEST_F(ApiFixture, AccountDeletionWithoutAServerIsNoAnswer) {
  EXPECT_EQ(delete_account(*offline_client(), REQUEST).outcome, AccountDeletionOutcome::no_answer);
}

}  // namespace
}  // namespace backendlink::testing
