/*
 * Drives the Signin object through whole flows: completing a sign-in, signing out, and the Google
 * sign-in on the desktop. Tests call the entry points the interface would use, let the queued
 * server work finish with settle() or settle_jobs(), and then compare what the hooks recorded,
 * what the fake server received and what the state holds. Checks placed before the settling prove
 * that an effect is immediate. The Google tests also play the browser, answering the loopback
 * address found in the opened URL.
 */
#include <tarnwick/signin/signin_texts.h>
#include <tarnwick/signin/tests/signin_fixture.h>
#include <tarnwick/signin/url_form.h>
#include <testsupport/fakeserver/fake_world.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace tarnwick::signin;
using tarnwick::signin::testing::send_from_worker;
using tarnwick::signin::testing::SigninTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using testsupport::ScriptedReply;

class SigninFlow : public SigninTest {
 protected:
  // The server's sign-in answer, as the e-mail sign-in hands it on.
  Json login_answer() {
    // The pair is issued but not put into the token manager, so a token found there later must
    // have been stored by the sign-in itself.
    const auto pair = server.issue_tokens(user_id);
    return Json{{"access_token", pair.access}, {"refresh_token", pair.refresh}, {"message", "Hi"}};
  }
  // Completes a sign-in and waits for its end; the outcome on_finished reported.
  std::optional<bool> complete(const Json& answer) {
    // Stays empty if the callback never comes before the guard ends the wait. An empty result
    // equals neither true nor false, so the caller's comparison fails instead of passing by
    // accident.
    std::optional<bool> finished;
    signin->on_login_success(answer, [&finished](bool ok) { finished = ok; });
    settle([&finished] { return finished.has_value(); });
    return finished;
  }
  std::string access_token() const { return state.token_manager->access_token().value_or(""); }
};

TEST_F(SigninFlow, CompletionStoresTheTokensStartsTheSessionAndSwitchesTheTable) {
  // A bonus text already waiting in the state must come out as the last message of the completion.
  state.messages.with([](tarnwick::shell::Messages& m) { m.exp_award_msg = "earlier bonus"; });
  const Json answer = login_answer();
  EXPECT_EQ(complete(answer), true);
  EXPECT_EQ(access_token(), answer["access_token"]);
  EXPECT_TRUE(signed_in());
  // The caption comes from the loaded texts and not from a literal: the prefix shows the language
  // file, the rest the key.
  EXPECT_EQ(controls.login_caption, "ENG:logout_button_text");
  // A control the sign-in forgot would still be empty here and would not equal true.
  for (const auto& enabled :
       {controls.dashboard_enabled, controls.save_enabled, controls.load_enabled,
        controls.history_enabled, controls.friends_enabled})
    EXPECT_EQ(enabled, true);
  EXPECT_EQ(seat_refreshes, 1);
  EXPECT_EQ(last_message(), "earlier bonus");
  EXPECT_EQ(warning_ok_enabled, 1);
  EXPECT_THAT(presence.calls(), ElementsAre("session session-1", "start"));
  EXPECT_TRUE(server.last_request_to("/api/gameparams/"));
  EXPECT_TRUE(log.contains("Logged in successfully."));
}

TEST_F(SigninFlow, ASessionTheServerRefusesIsAFailedSignIn) {
  // The tokens are good and the server refuses just the activation, so the failure falls after the
  // provider or password step has already succeeded.
  server.script("POST", "/api/session/activate/",
                ScriptedReply::json(403, {{"ok", false}, {"error", "Device not allowed"}}));
  EXPECT_EQ(complete(login_answer()), false);
  EXPECT_FALSE(signed_in());
  EXPECT_TRUE(presence.calls().empty());
  EXPECT_EQ(last_message(), texts::SESSION_FAILED.english);
  EXPECT_FALSE(controls.login_caption);
  // A refused session may not leave its tokens behind for the next start: they are gone locally,
  // and the server got a logout request.
  EXPECT_EQ(access_token(), "");
  EXPECT_TRUE(server.last_request_to("/api/logout/"));
  EXPECT_FALSE(server.last_request_to("/api/gameparams/"));
}

TEST_F(SigninFlow, CompletionRefusesAnAnswerThatIsNoRecord) {
  // A JSON string and not an object. There is no callback or job to wait for, so drain() gives a
  // wrong request or message the time to appear.
  signin->on_login_success(Json("token"));
  drain();
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SigninFlow, SignOutPushesTheAccountThenPutsCopiesOfTheDefaultsInPlace) {
  ASSERT_EQ(complete(login_answer()), true);
  // A level that differs from the default, so the upload checked below can be told from one made
  // after the reset.
  state.player_records.with([](tarnwick::shell::PlayerRecords& r) { r.current_level = 9; });
  // Drops what the sign-in recorded, so the checks see the calls and requests of the sign-out
  // alone.
  presence.entries.clear();
  server.clear_requests();

  signin->on_logout_success();
  // From here to the settling, nothing has turned the event loop: the session flag, the presence
  // calls and the controls must have changed inside on_logout_success() itself.
  EXPECT_FALSE(signed_in());
  EXPECT_THAT(presence.calls(), ElementsAre("stop", "session none"));
  EXPECT_EQ(controls.login_caption, "ENG:login_button_text");
  EXPECT_EQ(controls.dashboard_enabled, false);
  EXPECT_EQ(controls.friends_enabled, false);
  EXPECT_EQ(controls.save_enabled, false);
  // Loading stays available to a signed-out user, unlike saving, the history, the dashboard and
  // friends.
  EXPECT_EQ(controls.load_enabled, true);
  EXPECT_EQ(controls.history_enabled, false);
  // The uploads, the logout request and the reset are checked once the queue is empty.
  ASSERT_TRUE(settle_jobs());

  const auto progress = server.last_request_to("/api/profile/progress/");
  ASSERT_TRUE(progress);
  // The 9 proves that the old records were sent, although the state holds default ones by the end.
  EXPECT_EQ(progress->json()["current_level"], 9);
  EXPECT_EQ(server.last_request_to("/api/profile/update/")->json(),
            Json({{"language", "en"}, {"avatar", "avatar_47.png"}, {"nickname", "Mei"}}));
  EXPECT_TRUE(server.last_request_to("/api/logout/"));
  EXPECT_EQ(access_token(), "");
  EXPECT_EQ(state.api_client->session_id(), std::nullopt);
  EXPECT_EQ(state.player_records.get(), tarnwick::shell::PlayerRecords{});
  const auto defaults = tarnwick::shell::params_default(
      tarnwick::shell::default_music_file(state.facts.bgmusic_path));
  // Compared both live and on disk, so that a restart does not bring the account's settings back.
  EXPECT_EQ(state.settings.get().params, defaults);
  EXPECT_EQ(state.storage->load_params(), defaults);
  EXPECT_EQ(last_message(), "Logged out.");
  EXPECT_TRUE(log.contains("Logged out."));

  // The live settings are a copy: changing them leaves the next sign-out's defaults alone.
  state.settings.with([](tarnwick::shell::Settings& s) { s.params.set_nickname("Changed"); });
  signin->on_logout_success(true);
  EXPECT_EQ(state.settings.get().params.record().at("nickname"), "Player");
  ASSERT_TRUE(settle_jobs());
}

TEST_F(SigninFlow, SignOutAfterAccountDeletionOrOfflineStillResets) {
  ASSERT_EQ(complete(login_answer()), true);
  server.clear_requests();
  // Changed while signed in, so both the closing message and the language written with the
  // defaults must follow it.
  set_language("CHN");
  // With the account deleted there is nothing left to upload to, so the two profile requests are
  // dropped, while the logout request is still sent.
  signin->on_logout_success(true);
  ASSERT_TRUE(settle_jobs());
  EXPECT_FALSE(server.last_request_to("/api/profile/progress/"));
  EXPECT_FALSE(server.last_request_to("/api/profile/update/"));
  EXPECT_TRUE(server.last_request_to("/api/logout/"));
  EXPECT_EQ(last_message(), "已登出游戏。");
  // The stored language is the interface's, as the rest of the defaults come back.
  EXPECT_EQ(state.settings.get().params.record().at("language"), "CHN");
  EXPECT_EQ(state.storage->load_params()->at("language"), "CHN");

  set_language("ENG");
  ASSERT_EQ(complete(login_answer()), true);
  // Stopped after the sign-in is complete, so every request of the sign-out fails. Tokens, records
  // and the message must be handled the same as online.
  server.stop();
  signin->on_logout_success();
  ASSERT_TRUE(settle_jobs());
  EXPECT_EQ(access_token(), "");
  EXPECT_EQ(state.player_records.get(), tarnwick::shell::PlayerRecords{});
  EXPECT_EQ(last_message(), "Logged out.");
}

TEST_F(SigninFlow, ACallersClosingTextIsTheSignOutsLastWord) {
  // Run with and without account deletion, since the two differ in the uploads that precede the
  // closing text.
  const std::pair<bool, const char*> cases[] = {
      {true, "Account deleted..."}, {false, "Password changed successfully. Please log in again."}};
  for (const auto& [account_deleted, closing] : cases) {
    ASSERT_EQ(complete(login_answer()), true);
    signin->on_logout_success(account_deleted, closing);
    ASSERT_TRUE(settle_jobs());
    EXPECT_EQ(last_message(), closing);
    // The caller's text replaces the message on the table, while the log keeps its own fixed line.
    EXPECT_TRUE(log.contains("Logged out."));
  }
}

// The provider's part: the user agrees, and the provider sends the browser back with a code.
class GoogleFlow : public SigninFlow {
 protected:
  std::map<std::string, std::string> auth_query() const {
    // Reads the last URL opened, so it may be called only after one was. To compare two attempts,
    // the first result must be kept before the second starts.
    return parse_query(split_url(opened_urls.back())->query);
  }
  // Issues a code for the challenge and redirect URI found in the opened URL, the two values a
  // provider would learn from the browser. They are not taken from inside the sign-in.
  std::string provider_code(const std::map<std::string, std::string>& q) {
    std::string code;
    server.with_world([&](testsupport::FakeWorld& w) {
      code = w.issue_google_code(q.at("code_challenge"), q.at("redirect_uri"));
    });
    return code;
  }
};

TEST_F(GoogleFlow, DesktopSignInFromTheButtonToTheSession) {
  std::vector<std::string> popup;
  bool dismissed = false;
  signin->on_google_login([&](const std::string& t) { popup.push_back(t); },
                          [&] { dismissed = true; });
  // Checked before any settling: the message is there as soon as the button's handler returns.
  EXPECT_EQ(messages.front(), "Signing in with Google, please wait...");
  // The client id has to be fetched first, so the browser URL exists only after the loop has
  // turned. The popup's dismissal marks that point.
  ASSERT_TRUE(settle([&] { return dismissed; }));
  EXPECT_THAT(popup, ElementsAre("Opening browser for Google sign in..."));
  EXPECT_EQ(server.last_request_to("/api/auth/gclientid/desktop/")->path,
            "/api/auth/gclientid/desktop/");
  const auto q = auth_query();
  EXPECT_EQ(q.at("client_id"), "fake-desktop-client-id");

  // Plays the browser's return to the loopback server, carrying the code and the state of this
  // attempt.
  services::http::Request back;
  back.url =
      q.at("redirect_uri") + "?code=" + form_encode(provider_code(q)) + "&state=" + q.at("state");
  EXPECT_EQ(send_from_worker(*http, back).status, 200);
  // Waits for both conditions, as the signed-in flag says nothing about work still in the queue.
  ASSERT_TRUE(settle([&] { return signed_in() && !signin->jobs().busy(); }));
  EXPECT_EQ(state.session.get().LOGGED_IN_METHOD, "oauth");
  // Looked for among all messages, because others come before it and more may follow.
  EXPECT_THAT(messages, Contains("Login successful."));
  const auto exchange = server.last_request_to("/api/auth/google/callback/")->json();
  EXPECT_EQ(exchange["platform"], "desktop");
  EXPECT_EQ(exchange["install_id"], "install-0001");
  // The exchange must repeat the redirect URI of the authorization request exactly.
  EXPECT_EQ(exchange["redirect_uri"], q.at("redirect_uri"));
  // The verifier and the code can be traded for tokens, so neither may appear in the log, even at
  // the debug level captured here.
  EXPECT_FALSE(log.contains(exchange["code_verifier"].get<std::string>()));
  EXPECT_FALSE(log.contains(exchange["code"].get<std::string>()));
}

TEST_F(GoogleFlow, WithoutAClientIdThePopupSaysSoAndNothingStarts) {
  // The reply has an error status and no client id. Without an id there is no URL to build, so the
  // failure must show before a browser opens.
  server.script("GET", "/api/auth/gclientid/desktop/", ScriptedReply::json(503, {{"x", 1}}));
  std::vector<std::string> popup;
  bool dismissed = false;
  signin->on_google_login([&](const std::string& t) { popup.push_back(t); },
                          [&] { dismissed = true; });
  ASSERT_TRUE(settle_jobs());
  EXPECT_THAT(popup, ElementsAre("Failed to get Google login info"));
  EXPECT_EQ(last_message(), "Failed to get Google login info");
  // The popup stays open because it now carries the error text.
  EXPECT_FALSE(dismissed);
  EXPECT_TRUE(opened_urls.empty());
  EXPECT_FALSE(signin->desktop_attempt());
}

TEST_F(GoogleFlow, ErrorsAreShownAsFixedTexts) {
  // The second row carries markup from the provider: it must end in the same fixed text as a plain
  // refusal, with none of the provider's words shown. The third has a code beside the error, and
  // the error wins.
  const std::pair<Json, const char*> cases[] = {
      {error_result("access_denied"), "Google sign-in was canceled or failed."},
      {error_result("<b>Provider</b> said [color=ff0000]no[/color]"),
       "Google sign-in was canceled or failed."},
      {Json{{"error", "state_mismatch"}, {"code", "c"}},
       "Google sign-in could not be verified. Please try again."},
      {error_result("no_code_received"), "Google sign-in timed out. Please try again."},
      {error_result("loopback_unavailable"),
       "Google sign-in could not start on this computer. Please try again later."},
  };
  for (const auto& [record, text] : cases) {
    // An error record is settled on the spot, with no job queued, so the message is checked right
    // away and the request count stays at 0.
    signin->login_with_google("desktop", record);
    EXPECT_EQ(last_message(), text);
  }
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(GoogleFlow, TheServersAnswerDecides) {
  // The code and verifier can be arbitrary here, since the replies below are scripted.
  const Json callback = success_result("c", "v", "http://127.0.0.1:1/callback");
  // An error key fails the exchange even with status 200 and an access token beside it. A reply
  // without an error but with a null token gets the shorter text.
  const std::pair<ScriptedReply, const char*> cases[] = {
      {ScriptedReply::json(400, {{"error", "invalid_grant"}}),
       "Google sign-in could not be completed. Please try again."},
      {ScriptedReply::json(200, {{"error", ""}, {"access_token", "a"}}),
       "Google sign-in could not be completed. Please try again."},
      {ScriptedReply::json(200, {{"access_token", ""}}), "Login failed."},
      {ScriptedReply::json(200, {{"access_token", nullptr}}), "Login failed."},
  };
  for (const auto& [reply, text] : cases) {
    // Each scripted reply serves one request, so a case cannot see the reply of the one before it.
    server.script_once("POST", "/api/auth/google/callback/", reply);
    signin->login_with_google("desktop", callback);
    ASSERT_TRUE(settle_jobs());
    EXPECT_EQ(last_message(), text);
    EXPECT_FALSE(signed_in());
    // The method changes to "oauth" on success; after a failure it keeps its earlier value.
    EXPECT_EQ(state.session.get().LOGGED_IN_METHOD, "pass");
  }
  set_language("CHN");
  server.script_once("POST", "/api/auth/google/callback/",
                     ScriptedReply::json(400, {{"error", "invalid_grant"}}));
  signin->login_with_google("desktop", callback);
  ASSERT_TRUE(settle_jobs());
  EXPECT_EQ(last_message(), "谷歌登录未能完成，请重试。");
  set_language("ENG");
  // With no server to answer, the user is told about the connection and not about a failed Google
  // sign-in.
  server.stop();
  signin->login_with_google("desktop", callback);
  ASSERT_TRUE(settle_jobs());
  EXPECT_EQ(last_message(), "Connection not available. ");
}

TEST_F(GoogleFlow, ASecondPressCancelsTheFirstAttempt) {
  // Started with a client id already in hand, so the URL opens within the call and can be read
  // without settling.
  signin->start_google_login("desktop", "cid");
  const auto first = auth_query();
  signin->start_google_login("desktop", "cid");
  const auto second = auth_query();
  EXPECT_NE(first.at("state"), second.at("state"));
  // Carries the first attempt's own, correct state, so a server still listening for that attempt
  // would accept it.
  services::http::Request late;
  late.url = first.at("redirect_uri") + "?code=c&state=" + first.at("state");
  // The first server is gone (its port may serve something else by now).
  const auto answer = send_from_worker(*http, late);
  // Passes when nothing answers and also when something else does, as long as the reply is not the
  // sign-in's closing page.
  EXPECT_FALSE(answer.answered() &&
               answer.body.find("close this browser window") != std::string::npos);
  // One second past the deadline. A cancelled attempt that still had its timer would add a second
  // message to the list.
  clock.advance(LOOPBACK_DEADLINE_SECONDS + 1);
  drain();
  // Only the second attempt ends, at its deadline.
  EXPECT_THAT(messages, ElementsAre("Google sign-in timed out. Please try again."));
}

}  // namespace
