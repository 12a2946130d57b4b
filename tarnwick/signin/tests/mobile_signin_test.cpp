/*
 * Tests the mobile sign-in, where the provider's answer comes back as a redirect to the app's own
 * URL scheme. start() begins a sign-in, catches the authorization URL through the open callback
 * and keeps its challenge and redirect URI for later comparison. The tests then hand a redirect to
 * handle_redirect_url() and check the answer and whether the sign-in is still pending. One sign-in
 * is pending at a time, and a new start replaces it.
 */
#include <tarnwick/signin/mobile_signin.h>
#include <tarnwick/signin/pkce.h>
#include <tarnwick/signin/url_form.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace {

using namespace tarnwick::signin;

constexpr const char* CLIENT = "cid.apps.googleusercontent.com";
// The client id with its dot-separated parts in reverse order.
constexpr const char* SCHEME = "com.googleusercontent.apps.cid";

class MobileSignin : public ::testing::Test {
 protected:
  // Starts a sign-in and returns the state its authorization request carried.
  std::string start(const std::string& platform = "android") {
    EXPECT_EQ(flow.start_login(platform, CLIENT), Json({{"ok", true}}));
    // back() is the newest URL, since a test may start several times.
    const auto query = parse_query(split_url(opened.back())->query);
    challenge = query.at("code_challenge");
    redirect_uri = query.at("redirect_uri");
    return query.at("state");
  }

  std::vector<std::string> opened;
  // Declared after `opened`, because its callback writes there. The slashes at the end of the URL
  // are there to be cut, which backend_base() shows.
  GoogleOAuthMobile flow{
      "https://game.example/api//", {}, [this](const std::string& url) { opened.push_back(url); }};
  std::string challenge;
  std::string redirect_uri;
};

struct RedirectCase {
  std::string url;  // "{S}" stands for the state of the start
  Json answer;      // "{code}" success: the code "C1"
  // False once the redirect has used up the sign-in, whether it succeeded or failed.
  bool pending_after;
};

// A URL without the placeholder comes back unchanged.
std::string with_state(std::string url, const std::string& state) {
  if (const auto at = url.find("{S}"); at != std::string::npos) url.replace(at, 3, state);
  return url;
}

TEST_F(MobileSignin, AnswersEachRedirect) {
  const std::string base = std::string(SCHEME) + ":/oauth2redirect";
  // A marker for the table. The verifier differs from start to start, so the full success answer
  // cannot be written down in advance.
  const Json ok = "success";
  // A redirect with a foreign scheme or path leaves the sign-in pending, while one that is
  // addressed to the app ends it even when it is refused. The scheme is compared without regard to
  // case, and a host before the right path is ignored. In "://oauth2redirect" that word is the
  // host and the path is empty, so it is unexpected.
  const std::vector<RedirectCase> cases = {
      {base + "?code=C1&state={S}", ok, false},
      {"COM.GOOGLEUSERCONTENT.APPS.CID:/oauth2redirect?state={S}&code=C1", ok, false},
      {std::string(SCHEME) + "://any.host/oauth2redirect?code=C1&state={S}", ok, false},
      {"com.googleusercontent.apps.other:/oauth2redirect?code=C1&state={S}",
       Json{{"error", "unexpected_redirect"}}, true},
      {std::string(SCHEME) + ":/callback?code=C1&state={S}", Json{{"error", "unexpected_redirect"}},
       true},
      {std::string(SCHEME) + "://oauth2redirect?code=C1&state={S}",
       Json{{"error", "unexpected_redirect"}}, true},
      {"not a url", Json{{"error", "unexpected_redirect"}}, true},
      {std::string(SCHEME) + "://[::1/oauth2redirect", Json{{"error", "unexpected_redirect"}},
       true},
      {base + "?error=access_denied&state={S}", Json{{"error", "access_denied"}}, false},
      // The provider's error counts only with the right state.
      {base + "?error=access_denied&state=forged&code=C1", Json{{"error", "state_mismatch"}},
       false},
      {base + "?error=access_denied", Json{{"error", "missing_code_or_state"}}, false},
      {base + "?code=C1&state=", Json{{"error", "missing_code_or_state"}}, false},
      {base + "?code=C1", Json{{"error", "missing_code_or_state"}}, false},
      {base + "?state={S}", Json{{"error", "missing_code_or_state"}}, false},
      {base + "?code=C1&state=wrong", Json{{"error", "state_mismatch"}}, false},
  };
  for (const auto& c : cases) {
    // A new start for each case, which also replaces a sign-in that the case before left pending.
    const std::string state = start();
    const Json answer = flow.handle_redirect_url(with_state(c.url, state));
    if (c.answer == ok) {
      EXPECT_EQ(answer, Json({{"code", "C1"},
                              {"code_verifier", answer.value("code_verifier", "")},
                              {"redirect_uri", redirect_uri}}))
          << c.url;
      // Proves the verifier, which the comparison above merely took from the answer.
      EXPECT_EQ(pkce_challenge(answer.value("code_verifier", "")), challenge) << c.url;
    } else {
      EXPECT_EQ(answer, c.answer) << c.url;
    }
    EXPECT_EQ(flow.pending().has_value(), c.pending_after) << c.url;
  }
}

TEST_F(MobileSignin, APendingSignInIsUsedOnce) {
  EXPECT_EQ(flow.handle_redirect_url(std::string(SCHEME) + ":/oauth2redirect?code=C&state=S"),
            Json({{"error", "no_pending_login"}}));
  const std::string url = std::string(SCHEME) + ":/oauth2redirect?code=C1&state=" + start();
  EXPECT_TRUE(flow.handle_redirect_url(url).contains("code"));
  EXPECT_EQ(flow.handle_redirect_url(url), Json({{"error", "no_pending_login"}}));

  // A second start drops the first: the first's redirect no longer matches.
  const std::string first = start("ios");
  const std::string second = start("iOS");
  // The platform is stored in lower case, whatever the caller's spelling.
  EXPECT_EQ(flow.pending()->platform, "ios");
  EXPECT_EQ(
      flow.handle_redirect_url(std::string(SCHEME) + ":/oauth2redirect?code=C&state=" + first),
      Json({{"error", "state_mismatch"}}));
  // The mismatch has ended the second sign-in as well, so even its own redirect finds nothing
  // pending.
  EXPECT_EQ(
      flow.handle_redirect_url(std::string(SCHEME) + ":/oauth2redirect?code=C&state=" + second),
      Json({{"error", "no_pending_login"}}));
}

TEST_F(MobileSignin, StartsOnlyOnTheMobilePlatforms) {
  EXPECT_EQ(flow.backend_base(), "https://game.example/api");
  // A refused platform must leave nothing behind: no pending sign-in and no opened URL.
  EXPECT_EQ(flow.start_login("desktop", CLIENT), Json({{"error", "unsupported_platform"}}));
  EXPECT_FALSE(flow.pending());
  EXPECT_TRUE(opened.empty());

  start("Android");
  EXPECT_EQ(flow.pending()->platform, "android");
  EXPECT_EQ(flow.pending()->redirect_uri, std::string(SCHEME) + ":/oauth2redirect");
  // The provider was sent the same redirect URI that the pending sign-in keeps.
  EXPECT_EQ(redirect_uri, flow.pending()->redirect_uri);
  EXPECT_EQ(challenge, pkce_challenge(flow.pending()->code_verifier));
}

}  // namespace
