#include <platform/deeplink/deep_links.h>
#include <platform/platform_name.h>
#include <tarnwick/shell/pause_resume.h>
#include <tarnwick/signin/tests/signin_fixture.h>
#include <tarnwick/signin/url_form.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace tarnwick::signin;
using tarnwick::signin::testing::SigninTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Each scheme ends in the client id that start_and_redirect builds, "fake-" plus the platform plus
// "-client-id". The two have to change together, or redirects no longer match the attempt.
constexpr const char* ANDROID_SCHEME = "com.googleusercontent.apps.fake-android-client-id";
constexpr const char* IOS_SCHEME = "com.googleusercontent.apps.fake-ios-client-id";

class DeepLinkTest : public SigninTest {
 protected:
  // The name is kept in two places, the application state and the platform layer. Setting one
  // alone would leave them disagreeing about the platform.
  void use_platform(const std::string& name) {
    state.facts.PLAT_FORM = name;
    platform::set_platform_name(name);
  }
  // Runs before the base fixture is torn down. Without it, bound handlers, kept intents and user
  // defaults would carry over into the next test.
  ~DeepLinkTest() override {
    platform::set_platform_name("");
    platform::android_activity_stand_in().reset();
    platform::ios_application_stand_in().reset();
  }
  // Starts a mobile sign-in; its redirect URL with the provider's code (or with `query`).
  std::string start_and_redirect(const std::string& platform_name, const char* scheme,
                                 const std::string& query = "") {
    // The attempt's secrets are not asked of the flow; they are read back from the address it
    // opened, as the provider would see them.
    signin->start_google_login(platform_name, std::string("fake-") + platform_name + "-client-id");
    const auto q = parse_query(split_url(opened_urls.back())->query);
    if (!query.empty()) {
      std::string filled = query;
      // {S} becomes the real state of this attempt, so error=access_denied&state={S} passes the
      // state check. A query without the mark, such as state=forged, is used unchanged.
      if (const auto at = filled.find("{S}"); at != std::string::npos)
        filled.replace(at, 3, q.at("state"));
      return std::string(scheme) + ":/oauth2redirect?" + filled;
    }
    std::string code;
    server.with_world([&](testsupport::FakeWorld& w) {
      // The fake provider ties the code to this attempt's challenge and redirect address, so the
      // later exchange can be checked against them.
      code = w.issue_google_code(q.at("code_challenge"), q.at("redirect_uri"));
    });
    return std::string(scheme) + ":/oauth2redirect?code=" + form_encode(code) +
           "&state=" + q.at("state");
  }
  // The Android system sends the intent on a thread of its own.
  static void send_intent(const std::string& url) {
    // The join means the delivery has ended when this returns, but what it scheduled for the GUI
    // thread still has to be run by the test.
    std::thread([url] { platform::android_activity_stand_in().deliver_new_intent(url); }).join();
  }
  // Reads the flag through which the shell's resume step knows that a redirect is awaited.
  bool in_progress() const { return state.sign_in_redirect.oauth_in_progress.load(); }
  std::size_t exchanges() const { return server.requests_to("/api/auth/google/callback/").size(); }
};

TEST_F(DeepLinkTest, AndroidSignInFromTheButtonThroughTheIntentToTheSession) {
  use_platform("android");
  signin->wire_platform();
  // The receiver appears only after a worker has fetched the client id from the server, so it
  // cannot be expected right after wire_platform.
  ASSERT_TRUE(settle([this] { return signin->dl_intent() != nullptr; }));
  EXPECT_TRUE(signin->dl_intent()->bound());
  EXPECT_EQ(platform::android_activity_stand_in().handler_count(), 1u);

  bool dismissed = false;
  signin->on_google_login({}, [&] { dismissed = true; });
  ASSERT_TRUE(settle([&] { return dismissed; }));
  ASSERT_EQ(opened_urls.size(), 1u);
  const auto q = parse_query(split_url(opened_urls.back())->query);
  // The redirect address is the client id's own scheme, which is what brings the browser's answer
  // back to the application.
  EXPECT_EQ(q.at("redirect_uri"), std::string(ANDROID_SCHEME) + ":/oauth2redirect");
  std::string code;
  server.with_world([&](testsupport::FakeWorld& w) {
    code = w.issue_google_code(q.at("code_challenge"), q.at("redirect_uri"));
  });
  send_intent(q.at("redirect_uri") + "?code=" + form_encode(code) + "&state=" + q.at("state"));
  // Being signed in is not the end of the work; waiting for the jobs as well keeps the checks
  // below from racing a worker.
  ASSERT_TRUE(settle([this] { return signed_in() && !signin->jobs().busy(); }));
  EXPECT_EQ(state.session.get().LOGGED_IN_METHOD, "oauth");
  EXPECT_EQ(server.last_request_to("/api/auth/google/callback/")->json()["platform"], "android");
}

// Each row runs a fresh attempt. The last two rows carry the attempt's real state, so the wrong
// scheme is the one thing that can stop them, and it does so without a message.
TEST_F(DeepLinkTest, RedirectsThroughTheAndroidReceiver) {
  use_platform("android");
  signin->wire_platform();
  ASSERT_TRUE(settle([this] { return signin->dl_intent() != nullptr; }));
  struct Case {
    std::string query;  // "" for the provider's good redirect
    const char* scheme;
    const char* message;  // nullptr: the receiver lets nothing through
    bool signs_in;
  };
  const Case cases[] = {
      {"", ANDROID_SCHEME, "Login successful.", true},
      {"error=access_denied&state={S}", ANDROID_SCHEME, "Google sign-in was canceled or failed.",
       false},
      {"code=c&state=forged", ANDROID_SCHEME,
       "Google sign-in could not be verified. Please try again.", false},
      {"code=c", ANDROID_SCHEME, "Google sign-in sent no authorization. Please try again.", false},
      {"code=c&state={S}", "https", nullptr, false},
      {"code=c&state={S}", "com.googleusercontent.apps.someone-else", nullptr, false},
  };
  for (const auto& c : cases) {
    messages.clear();
    const std::string url = start_and_redirect("android", c.scheme, c.query);
    send_intent(url);
    // A rejected redirect produces nothing to wait for, so those rows go straight to the drain,
    // which gives a wrongly passed one its chance to show up.
    if (c.message) settle([this] { return !messages.empty() && !signin->jobs().busy(); });
    drain();
    if (c.message) {
      ASSERT_FALSE(messages.empty()) << url;
      EXPECT_EQ(messages.front(), c.message) << url;
    } else {
      EXPECT_TRUE(messages.empty()) << url;
    }
    EXPECT_EQ(signed_in(), c.signs_in) << url;
    // The next row must start signed out, or its signed_in() check would see this row's session.
    // The message this leaves is cleared at the top of the loop.
    if (signed_in()) signin->on_logout_success();
    settle_jobs();
  }
}

// Only the last URL is remembered. a, a gives one message; b then a gives two more, because a is
// no longer the last one when it returns, which makes three.
TEST_F(DeepLinkTest, TheEntryDropsARepeatOfTheLastUrlOnly) {
  use_platform("android");
  const std::string a = std::string(ANDROID_SCHEME) + ":/oauth2redirect?code=a&state=x";
  const std::string b = std::string(ANDROID_SCHEME) + ":/oauth2redirect?code=b&state=x";
  signin->on_deep_link_url("android", a);
  signin->on_deep_link_url("android", a);
  // 0.2 s is past the 0.1 s delay of the completion, so everything accepted so far has reported.
  clock.advance(0.2);
  EXPECT_EQ(messages.size(), 1u);
  for (const auto& url : {b, a}) signin->on_deep_link_url("android", url);
  clock.advance(0.2);
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(signin->last_deeplink(), a);
  EXPECT_EQ(messages.back(), "No Google sign-in is in progress.");
}

// The steps bracket the delay: nothing at 0.09 s, one message at 0.11 s.
TEST_F(DeepLinkTest, TheCompletionFollowsATenthOfASecondLater) {
  use_platform("android");
  signin->on_deep_link_url("android", "x:/y");
  clock.advance(0.09);
  EXPECT_TRUE(messages.empty());
  clock.advance(0.02);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(DeepLinkTest, IosUrlsComeThroughTheWindowEventAndClearThePendingKey) {
  use_platform("ios");
  auto& ios = platform::ios_application_stand_in();
  signin->wire_platform();
  EXPECT_EQ(ios.binding_count(), 1u);
  // Unlike Android, iOS needs no client id to bind its listener, so wiring sends no request.
  EXPECT_EQ(server.request_count(), 0u);

  // The URL now comes by the event, so a value left under the pending key is removed and the
  // defaults are synchronized once. Otherwise a later resume could find it again.
  ios.set_user_default(platform::PENDING_DEEP_LINK_KEY, "something");
  ios.open_url(std::string(IOS_SCHEME) + ":/oauth2redirect?code=c&state=s");  // nothing pending
  EXPECT_TRUE(ios.user_defaults().empty());
  EXPECT_EQ(ios.synchronize_count(), 1);
  clock.advance(0.2);
  EXPECT_EQ(last_message(), "No Google sign-in is in progress.");

  ios.open_url(start_and_redirect("ios", IOS_SCHEME));
  ASSERT_TRUE(settle([this] { return signed_in() && !signin->jobs().busy(); }));
  EXPECT_EQ(server.last_request_to("/api/auth/google/callback/")->json()["platform"], "ios");
}

// Same entry point, other platform: clearing the pending key is tied to iOS, so the stored value
// survives.
TEST_F(DeepLinkTest, AndroidLeavesTheIosDefaultsAlone) {
  use_platform("android");
  platform::ios_application_stand_in().set_user_default(platform::PENDING_DEEP_LINK_KEY, "kept");
  signin->on_deep_link_url("android", "x:/y");
  EXPECT_EQ(platform::ios_application_stand_in().user_defaults().size(), 1u);
}

TEST_F(DeepLinkTest, WiringAtLoadDependsOnThePlatform) {
  use_platform("linux");
  signin->wire_platform();
  drain();
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_FALSE(signin->dl_intent());
  EXPECT_EQ(platform::ios_application_stand_in().binding_count(), 0u);

  use_platform("android");
  // With the server gone the client id cannot be fetched, and without an id no receiver is made.
  server.stop();
  signin->wire_platform();
  ASSERT_TRUE(settle_jobs());
  EXPECT_FALSE(signin->dl_intent());
}

// Here no receiver is wired: the redirect waits in the activity's intent, and the resume step has
// to find it there.
TEST_F(DeepLinkTest, ARedirectKeptWhileAwayIsPickedUpOnResume) {
  use_platform("android");
  auto& activity = platform::android_activity_stand_in();
  EXPECT_FALSE(in_progress());
  const std::string url = start_and_redirect("android", ANDROID_SCHEME);
  EXPECT_TRUE(in_progress());
  activity.set_intent(std::make_shared<platform::StandInIntent>(url));
  tarnwick::shell::on_app_resume(state);
  // Taking the redirect ends the waiting at once, before the session exists, and the intent's data
  // is emptied so that a second resume does not take it again.
  EXPECT_FALSE(in_progress());
  EXPECT_EQ(activity.intent()->data_text(), std::nullopt);
  ASSERT_TRUE(settle([this] { return signed_in() && !signin->jobs().busy(); }));

  // iOS keeps it under the user-defaults key; an unrelated value stays.
  signin->on_logout_success();
  settle_jobs();
  use_platform("ios");
  auto& ios = platform::ios_application_stand_in();
  const std::string ios_url = start_and_redirect("ios", IOS_SCHEME);
  // An address that is not this attempt's redirect must not use the attempt up: it remains in
  // progress, and the real redirect set next still signs in.
  ios.set_user_default(platform::PENDING_DEEP_LINK_KEY, "https://elsewhere.example/");
  tarnwick::shell::on_app_resume(state);
  EXPECT_TRUE(in_progress());
  ios.set_user_default(platform::PENDING_DEEP_LINK_KEY, ios_url);
  tarnwick::shell::on_app_resume(state);
  EXPECT_TRUE(ios.user_defaults().empty());
  ASSERT_TRUE(settle([this] { return signed_in() && !signin->jobs().busy(); }));
}

// Tests the receiver as an object of its own, so it sets the platform name directly and leaves the
// application state alone.
class ReceiverTest : public SigninTest {
 protected:
  ~ReceiverTest() override {
    platform::set_platform_name("");
    platform::android_activity_stand_in().reset();
  }
};

// An empty list places no limit. The URL's scheme is lowered before the comparison but the list
// entry is not, so COM.App matches "com.app" while an entry "COM.APP" does not match com.app. The
// authority includes its port, so host differs from host:8080.
TEST_F(ReceiverTest, TheAllowlistChecksSchemeAndAuthority) {
  auto on_url = [](const std::string&) {};
  const AndroidDeepLinkIntent open(on_url);
  const AndroidDeepLinkIntent schemes(on_url, {"com.app"});
  const AndroidDeepLinkIntent hosts(on_url, {}, {"host:8080"});
  const AndroidDeepLinkIntent upper(on_url, {"COM.APP"});
  const std::tuple<const AndroidDeepLinkIntent*, const char*, bool> cases[] = {
      {&open, "anything:/at-all", true},
      {&schemes, "com.app:/oauth2redirect?code=1", true},
      {&schemes, "COM.App:/oauth2redirect", true},
      {&schemes, "https://com.app/", false},
      {&schemes, "not a url", false},
      {&hosts, "https://host:8080/x", true},
      {&hosts, "ftp://host:8080/x", true},
      {&hosts, "https://host/x", false},
      {&upper, "com.app:/x", false},
  };
  for (const auto& [receiver, url, passes] : cases)
    EXPECT_EQ(receiver->passes_allowlist(url), passes) << url;
}

TEST_F(ReceiverTest, BindingReadsTheStartingIntentOnceAndWritesItsDebugLines) {
  std::vector<std::string> urls;
  AndroidDeepLinkIntent receiver([&](const std::string& u) { urls.push_back(u); }, {"com.app"}, {},
                                 true);
  ::testing::internal::CaptureStdout();
  // Leaves the receiver unbound, so the same object can still bind once the platform is Android.
  receiver.bind();  // not Android
  platform::set_platform_name("android");
  auto& activity = platform::android_activity_stand_in();
  activity.set_intent(
      std::make_shared<platform::StandInIntent>("com.app:/oauth2redirect?code=SECRET&state=s"));
  // The first call dispatches the intent the application was started with; the second stops at
  // "Already bound", so that intent is not read twice.
  receiver.bind();
  receiver.bind();
  // An absent or empty URL is passed over without a debug line, which is why the expected output
  // has none for these two.
  activity.deliver_new_intent(std::nullopt);
  activity.deliver_new_intent("");
  activity.deliver_new_intent("https://evil.example/?code=SECRET");
  // The flag makes the intent's data unreadable. The receiver reports that in a debug line and
  // carries on.
  activity.deliver_new_intent("com.app:/x", true);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "[AndroidDeepLinkIntent] Not android; bind() no-op.\n"
            "[AndroidDeepLinkIntent] Dispatch URL: com.app:/oauth2redirect?...\n"
            "[AndroidDeepLinkIntent] Bound successfully.\n"
            "[AndroidDeepLinkIntent] Already bound; skipping.\n"
            "[AndroidDeepLinkIntent] URL rejected by allowlist: https://evil.example/?...\n"
            "[AndroidDeepLinkIntent] Failed to extract URL: the intent's data cannot be read\n");
  // Debug lines cut a URL at its query, because that is where the authorization code travels.
  EXPECT_THAT(out, Not(HasSubstr("SECRET")));
  EXPECT_EQ(activity.handler_count(), 1u);
  EXPECT_TRUE(urls.empty());  // handed on through the clock only
  // Even the starting intent is delivered from here and not from inside bind(). Only the allowed
  // URL arrives, with its query whole.
  clock.run_due();
  EXPECT_THAT(urls, ElementsAre("com.app:/oauth2redirect?code=SECRET&state=s"));
}

// Debug is off unless asked for. The rejected URL is used because it would write a line with debug
// on.
TEST_F(ReceiverTest, WithoutDebugNothingIsWritten) {
  platform::set_platform_name("android");
  AndroidDeepLinkIntent receiver([](const std::string&) {}, {"com.app"});
  ::testing::internal::CaptureStdout();
  receiver.bind();
  platform::android_activity_stand_in().deliver_new_intent("https://x/");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(ReceiverTest, AnIntentAfterTheReceiverWentReachesNothing) {
  platform::set_platform_name("android");
  int calls = 0;
  {
    // The inner block ends the receiver's life before the intent is sent. Running the clock
    // afterwards shows that neither a direct call nor a scheduled one reaches the callback, which
    // refers to a local of this test.
    AndroidDeepLinkIntent receiver([&](const std::string&) { ++calls; });
    receiver.bind();
  }
  platform::android_activity_stand_in().deliver_new_intent("com.app:/x");
  clock.run_due();
  EXPECT_EQ(calls, 0);
}

}  // namespace
