/*
 * Runs the client's account calls against a scripted server: password and Google sign-in,
 * sign-out, registration, password change and session activation. The tests compare the returned
 * answer, the request that went out, the stored tokens and the log, all of which come from the
 * shared fixture. A reply has to be scripted before the call that should receive it. Where a test
 * makes several calls, it clears the log or empties the tokens in between, so that what it finds
 * afterwards comes from the latest call. Log lines are compared with their exact spacing, so a
 * changed blank in a message breaks a test.
 */
#include <services/backendlink/tests/api_fixture.h>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace backendlink::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(ApiFixture, LoginStoresTheIssuedPairAndSendsItsBodyInOrderWithoutAuthorization) {
  // Starting without tokens means that the pair found after the call can only have been stored by
  // it.
  tokens.set("", "");
  const ApiResponse r = api->login("ann@example.com", "correct horse", "zh-hans", "install-1");
  EXPECT_EQ(r.status_code, 200);
  EXPECT_EQ(tokens.access_token(), r.value("access_token"));
  EXPECT_EQ(tokens.refresh_token(), r.value("refresh_token"));
  const auto sent = only_request("/api/login/");
  // Compared as text, so the order of the members and the spacing count as well as the values.
  EXPECT_EQ(
      sent.body,
      R"({"email":"ann@example.com","password":"correct horse","language":"zh-hans","install_id":"install-1"})");
  EXPECT_EQ(sent.header("Authorization"), "");
  api->login("ann@example.com", "correct horse");
  EXPECT_EQ(server.requests_to("/api/login/").back().json()["install_id"], nullptr);
}

// Masking by member name cannot see a password inside a message text; the password is masked
// wherever it stands while the call holds it.
TEST_F(ApiFixture, APasswordTheServerEchoesNeverReachesTheLog) {
  server.script_once("POST", "/api/login/",
                     ScriptedReply::json(401, {{"message", "no user with password pw-echoed-9"}}));
  api->login("ann@example.com", "pw-echoed-9");
  EXPECT_THAT(log.lines(),
              Contains("ERROR  Login failed: {'message': 'no user with password ***'}"));
  // The check above shows that the line was written with its mask; this one shows that no other
  // line holds the password. Alone, it would also pass on an empty log.
  EXPECT_THAT(log.lines(), Not(Contains(HasSubstr("pw-echoed-9"))));
}

TEST_F(ApiFixture, LoginFailuresGiveAnErrorRecordAndStoreNothing) {
  // Shared by the scripted replies and the log search at the end of the loop, so the search looks
  // for the very token the server sent.
  const std::string access = "tok.en.access";
  struct Case {
    std::optional<ScriptedReply> reply;  // none: the server cannot be reached
    std::string error;
    std::string log_line;
  };
  // A 401 passes on its "message", but one with only a "detail" gets the fixed text. The 201 fails
  // although it brings both tokens, because login accepts only 200. A 200 that lacks a token or is
  // no record takes the exception path, which has a different text and log line.
  const Case cases[] = {
      {ScriptedReply::json(401, {{"message", "Wrong password."}}), "Wrong password.",
       "ERROR  Login failed: {'message': 'Wrong password.'}"},
      {ScriptedReply::json(401, {{"detail", "x"}}), "Login failed",
       "ERROR  Login failed: {'detail': 'x'}"},
      {ScriptedReply::json(201, {{"access_token", access}, {"refresh_token", "r"}}), "Login failed",
       "ERROR  Login failed: {'access_token': '***', 'refresh_token': '***'}"},
      {ScriptedReply::json(200, {{"access_token", access}}), "An unexpected error occurred.",
       "ERROR Exception during login: the answer has no 'refresh_token'"},
      {ScriptedReply::html(200), "An unexpected error occurred.",
       "ERROR Exception during login: the answer is not a JSON record"},
      {std::nullopt, "Login failed",
       "ERROR  Login failed: {'error': 'Connection not available. '}"},
  };
  for (const Case& c : cases) {
    log.clear();
    tokens.set("", "");
    if (c.reply) server.script_once("POST", "/api/login/", *c.reply);
    // A row without a reply uses a client that cannot reach the server. Nothing is scripted for
    // it, so no unused reply is left waiting.
    auto client_ = c.reply ? client() : offline_client();
    const ApiResponse r = client_->login("ann@example.com", "hunter2");
    // The server's own status is not passed on: a refused 401 and an incomplete 200 both reach the
    // caller as 0.
    EXPECT_EQ(r.status_code, 0) << c.log_line;
    EXPECT_EQ(r.json(), Json({{"error", c.error}})) << c.log_line;
    // Matters most for the 201 and the 200 with an access token, where there was something to
    // store.
    EXPECT_EQ(tokens.access_token(), "") << c.log_line;
    EXPECT_THAT(log.lines(), Contains(c.log_line));
    EXPECT_THAT(log.lines(), Not(Contains(HasSubstr("hunter2"))));
    EXPECT_THAT(log.lines(), Not(Contains(HasSubstr(access))));
  }
}

TEST_F(ApiFixture, LoginWhoseTokensCannotBeStoredFails) {
  // The server accepts this login and only the saving fails. The caller still gets an error
  // record, since a session whose tokens are not kept is no sign-in.
  tokens.save_fails = true;
  const ApiResponse r = api->login("ann@example.com", "correct horse");
  EXPECT_EQ(r.json(), Json({{"error", "An unexpected error occurred."}}));
  EXPECT_TRUE(log.contains("Exception during login: the token file cannot be written"));
}

TEST_F(ApiFixture, LogoutClearsSessionAndTokensWhateverTheServerSays) {
  struct Case {
    ScriptedReply reply;
    // An empty result means that the server accepted the logout; a value holds the error to show.
    std::optional<Json> result;  // the json() of the result, or no result
  };
  // Both 205 and 200 count as success, whatever the body. The 400 passes on its "message", while
  // the HTML page has no such member and gives the fixed text.
  const Case cases[] = {
      {ScriptedReply::empty(205), std::nullopt},
      {ScriptedReply::json(200, {{"detail", "ok"}}), std::nullopt},
      {ScriptedReply::json(400, {{"message", "Token is blacklisted"}}),
       Json{{"error", "Token is blacklisted"}}},
      {ScriptedReply::html(500), Json{{"error", "Logout failed"}}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The logout of the previous row removed the tokens and the session id, so they are set again;
    // otherwise later rows would find nothing to clear.
    tokens.set(issued.access, issued.refresh);
    api->set_session_id("s-1");
    server.clear_requests();
    server.script_once("POST", "/api/logout/", c.reply);
    const auto result = api->logout();
    ASSERT_EQ(result.has_value(), c.result.has_value()) << c.reply.status;
    if (result) {
      EXPECT_EQ(result->json(), *c.result);
    }
    const auto sent = only_request("/api/logout/");
    EXPECT_EQ(Json(sent.json()), Json({{"refresh", issued.refresh}}));
    // The session id was set just before the call, so the empty header shows that the logout
    // request goes out without it.
    EXPECT_EQ(sent.header("X-Session-ID"), "");
    EXPECT_FALSE(api->session_id());
    EXPECT_EQ(tokens.access_token(), "");
    // Only the last line is compared, because the clearing is reported after any error line from
    // the server's refusal.
    EXPECT_EQ(log.lines().back(), "INFO Local tokens cleared. User logged out.");
  }
}

TEST_F(ApiFixture, LogoutWithoutASignInSendsNothing) {
  tokens.set("", "");
  // Makes the token check fail, so the call ends before anything is sent. The local clearing must
  // still happen, which the counter at the end confirms.
  tokens.usable = false;
  const auto result = api->logout();
  // Stops the test here if there is no result, because the next line dereferences it.
  ASSERT_TRUE(result);
  EXPECT_EQ(result->json(), Json({{"error", "Logout failed"}}));
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_THAT(log.lines(),
              ElementsAre("ERROR Server logout failed: {'error': 'Authentication required. '}",
                          "INFO Local tokens cleared. User logged out."));
  EXPECT_EQ(tokens.clears, 1);
}

TEST_F(ApiFixture, RegisterReturnsTheAnswerAndLogsItsOutcome) {
  ApiResponse r = api->register_account("bo@example.com", "long enough pw", "Bo", "zh-hans");
  EXPECT_EQ(r.status_code, 201);
  EXPECT_THAT(log.lines(), ElementsAre("INFO Registration successful"));
  EXPECT_EQ(
      only_request("/api/register/").body,
      R"({"email":"bo@example.com","password":"long enough pw","nickname":"Bo","language":"zh-hans"})");

  log.clear();
  // The same address again. Registration hands back the server's 400 with its error lists by
  // field, where login would reduce a refusal to status 0 and one text.
  r = api->register_account("bo@example.com", "long enough pw");
  EXPECT_EQ(r.status_code, 400);
  EXPECT_TRUE(r.value("error")["email"].is_array());
  EXPECT_THAT(log.lines(),
              ElementsAre(HasSubstr("ERROR Registration failed: {'error': {'email': [")));
  EXPECT_EQ(server.requests_to("/api/register/").back().json()["nickname"], nullptr);

  log.clear();
  r = offline_client()->register_account("cy@example.com", "pw");
  EXPECT_EQ(r.status_code, 0);
  EXPECT_EQ(r.json(), Json({{"error", "Connection not available. "}}));
  EXPECT_THAT(log.lines(),
              Contains("ERROR Registration failed: {'error': 'Connection not available. '}"));
}

TEST_F(ApiFixture, GoogleClientIdIsATextOrNothing) {
  EXPECT_EQ(api->get_google_client_id("desktop"), "fake-desktop-client-id");
  const auto sent = only_request("/api/auth/gclientid/desktop/");
  EXPECT_EQ(sent.header("Authorization"), "");
  server.script("GET", "/api/auth/gclientid/ios/", ScriptedReply::json(404, {{"detail", "no"}}));
  EXPECT_FALSE(api->get_google_client_id("ios"));
  EXPECT_FALSE(offline_client()->get_google_client_id("android"));
  const std::size_t before = server.request_count();
  // Put into the path unchecked, these would climb to another call, add a query, leave the segment
  // empty or insert a blank. The unchanged request count below shows that they are refused before
  // sending.
  for (const char* bad : {"../login", "desktop/?x=1", "", "a b"}) {
    EXPECT_FALSE(api->get_google_client_id(bad)) << bad;
  }
  EXPECT_EQ(server.request_count(), before);
}

TEST_F(ApiFixture, GoogleExchangeStoresAPairOnlyWhenBothTokensCome) {
  const Json callback = {{"code", "c0de"}, {"code_verifier", "v"}, {"redirect_uri", "http://x/cb"}};
  // Without a code there is nothing to exchange, so the record comes back as it was, with status
  // 0. An empty record and one carrying an error behave alike.
  for (const Json& no_code : {Json::object(), Json{{"error", "timeout"}}}) {
    const ApiResponse r = api->login_with_google_backend("desktop", no_code);
    EXPECT_EQ(r.status_code, 0);
    EXPECT_EQ(r.json(), no_code);
  }
  EXPECT_EQ(server.request_count(), 0u);

  tokens.set("", "");
  // A 201 is a success here, unlike in login. The body starts with the three callback members,
  // followed by the install id, the platform and the language.
  server.script_once("POST", "/api/auth/google/callback/",
                     ScriptedReply::json(201, {{"access_token", "a1"}, {"refresh_token", "r1"}}));
  EXPECT_EQ(api->login_with_google_backend("desktop", callback, "en", "inst").status_code, 201);
  EXPECT_EQ(tokens.access_token(), "a1");
  EXPECT_EQ(
      only_request("/api/auth/google/callback/").body,
      R"({"code":"c0de","code_verifier":"v","redirect_uri":"http://x/cb","install_id":"inst","platform":"desktop","language":"en"})");

  tokens.set("", "");
  // Half a pair: the caller still sees the 200, but "a2" is not stored. Login treats the same
  // answer as a failure.
  server.script_once("POST", "/api/auth/google/callback/",
                     ScriptedReply::json(200, {{"access_token", "a2"}}));
  EXPECT_EQ(api->login_with_google_backend("desktop", callback).status_code, 200);
  EXPECT_EQ(tokens.access_token(), "");

  server.script_once("POST", "/api/auth/google/callback/",
                     ScriptedReply::json(400, {{"error", "invalid_grant"}}));
  EXPECT_EQ(api->login_with_google_backend("desktop", callback).status_code, 400);
  EXPECT_TRUE(log.contains("Registration failed: {'error': 'invalid_grant'}"));

  // A code without its verifier is an incomplete sign-in result, not a missing one, so it takes
  // the exception path instead of being handed back like the records at the top.
  const ApiResponse r = api->login_with_google_backend("desktop", {{"code", "c"}});
  EXPECT_EQ(r.json(), Json({{"error", "An unexpected error occurred."}}));
  EXPECT_TRUE(
      log.contains(" Exception during register: the sign-in result has no 'code_verifier'"));
  // The log is not cleared in this test, so this covers all the exchanges above.
  EXPECT_FALSE(log.contains("c0de"));
}

// A proxy's error page or a body that is no record, whatever its status: each sign-in call gives
// the offline record with the unexpected-error text, so its caller always reads a record.
TEST_F(ApiFixture, AnswersThatAreNoRecordGiveTheUnexpectedErrorRecord) {
  const Json callback = {{"code", "c0de"}, {"code_verifier", "v"}, {"redirect_uri", "http://x/cb"}};
  struct Call {
    const char* path;
    // Takes the client as an argument, so that calls with different parameters fit one table.
    std::function<ApiResponse(Backendlink&)> run;
    const char* log_line;
  };
  const Call calls[] = {
      {"/api/login/", [](Backendlink& b) { return b.login("ann@example.com", "pw"); },
       "ERROR Exception during login: the answer is not a JSON record"},
      {"/api/register/", [](Backendlink& b) { return b.register_account("bo@example.com", "pw"); },
       "ERROR  Exception during register: the answer is not a JSON record"},
      {"/api/auth/google/callback/",
       [&callback](Backendlink& b) { return b.login_with_google_backend("desktop", callback); },
       "ERROR  Exception during register: the answer is not a JSON record"},
  };
  // Neither the status nor valid JSON is enough: the list is well-formed and comes with a 201, yet
  // it is no record. With three calls and four replies, the loops below run twelve combinations.
  const ScriptedReply replies[] = {
      ScriptedReply::html(502), ScriptedReply::html(200, "<html>portal</html>"),
      ScriptedReply::json(201, Json::array({"a", "b"})), ScriptedReply::text(400, "bad")};
  for (const Call& call : calls) {
    for (const ScriptedReply& reply : replies) {
      log.clear();
      tokens.set("", "");
      server.script_once("POST", call.path, reply);
      const ApiResponse r = call.run(*api);
      EXPECT_EQ(r.status_code, 0) << call.path << " " << reply.status;
      EXPECT_EQ(r.json(), Json({{"error", "An unexpected error occurred."}}))
          << call.path << " " << reply.status;
      EXPECT_THAT(log.lines(), Contains(call.log_line));
      EXPECT_EQ(tokens.access_token(), "");
    }
  }
  // The text follows the language of the client, so one built for "zh-hans" gives the translated
  // message for the same kind of reply.
  server.script_once("POST", "/api/register/", ScriptedReply::html(502));
  EXPECT_EQ(client("zh-hans")->register_account("cy@example.com", "pw").json(),
            Json({{"error", "发生了意外错误。"}}));
}

TEST_F(ApiFixture, ChangePasswordLogsItsOutcomeAndAlwaysGivesARecord) {
  ApiResponse r = api->change_password("correct horse", "new pass 1", "new pass 1");
  EXPECT_EQ(r.value("message"), "Password changed.");
  EXPECT_THAT(log.lines(), ElementsAre("INFO Password changed successfully."));
  log.clear();
  r = api->change_password("wrong", "a", "a");
  EXPECT_EQ(r.status_code, 400);
  EXPECT_TRUE(r.value("non_field_errors").is_array());
  EXPECT_THAT(log.lines(), ElementsAre("ERROR Password change failed."));
  // The 502 page is no record, yet json() must still give an object. The status stays 502 here,
  // where the sign-in calls would turn it into 0.
  server.script("POST", "/api/auth/change_password_app/", ScriptedReply::html(502));
  r = api->change_password("x", "y", "y");
  EXPECT_EQ(r.status_code, 502);
  EXPECT_TRUE(r.json().is_object());
  EXPECT_FALSE(log.contains("new pass 1"));
}

TEST_F(ApiFixture, ActivateSessionSetsTheDeviceAndLogsOnlyARealTrue) {
  ApiResponse r = api->activate_session("dev-1");
  EXPECT_EQ(r.value("ok"), true);
  EXPECT_TRUE(r.value("session_id").is_string());
  EXPECT_FALSE(api->session_id());  // set by the callers
  EXPECT_EQ(only_request("/api/session/activate/").header("X-Device-ID"), "dev-1");
  EXPECT_THAT(log.lines(), ElementsAre("INFO Session activated successfully."));

  log.clear();
  // The number 1 is not the boolean true: the value reaches the caller unchanged, but no success
  // line is logged.
  server.script_once("POST", "/api/session/activate/", ScriptedReply::json(200, {{"ok", 1}}));
  EXPECT_EQ(api->activate_session("dev-1").value("ok"), 1);
  EXPECT_TRUE(log.lines().empty());

  // Leaving out the argument removes the "dev-1" set earlier, so the next request carries no
  // device id either.
  api->activate_session();
  EXPECT_FALSE(api->device_id());
  EXPECT_EQ(server.requests_to("/api/session/activate/").back().header("X-Device-ID"), "");
}

}  // namespace
}  // namespace backendlink::testing
