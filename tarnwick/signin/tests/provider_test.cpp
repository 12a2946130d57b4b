/*
 * Pins the exact strings the provider configuration produces: the mobile redirect scheme built
 * from a client id, the authorization URL, and the form encoding used for its parameters. The
 * expected values are written out in full, so a change in parameter order or escaping shows up as
 * a failed comparison.
 */
#include <tarnwick/signin/provider.h>
#include <tarnwick/signin/url_form.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::signin;

TEST(Provider, TheMobileSchemeIsTheReversedClientId) {
  const ProviderConfig google;
  EXPECT_EQ(client_domain_suffix(google), ".apps.googleusercontent.com");
  EXPECT_EQ(reversed_client_prefix(google), "com.googleusercontent.apps.");
  EXPECT_EQ(mobile_redirect_scheme(google, "abc.apps.googleusercontent.com"),
            "com.googleusercontent.apps.abc");
  EXPECT_EQ(mobile_redirect_uri(google, "123-x.apps.googleusercontent.com"),
            "com.googleusercontent.apps.123-x:/oauth2redirect");
  // Every occurrence of the suffix goes; an id without it is taken whole.
  EXPECT_EQ(
      mobile_redirect_scheme(google, "a.apps.googleusercontent.comb.apps.googleusercontent.com"),
      "com.googleusercontent.apps.ab");
  EXPECT_EQ(mobile_redirect_scheme(google, "plain"), "com.googleusercontent.apps.plain");
}

TEST(Provider, TheAuthorizationUrlCarriesTheEightParametersInOrder) {
  const ProviderConfig google;
  // The state holds characters that pass unescaped, while the redirect URI needs its colons and
  // slashes escaped and the scope its spaces turned into plus signs.
  const std::string url =
      authorization_url(google, "cid.apps.googleusercontent.com", "http://127.0.0.1:5123/callback",
                        "S-t_a~te", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  EXPECT_EQ(url,
            "https://accounts.google.com/o/oauth2/auth?client_id=cid.apps.googleusercontent.com"
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5123%2Fcallback&response_type=code"
            "&scope=openid+email+profile&state=S-t_a~te"
            "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
            "&code_challenge_method=S256&prompt=select_account");
  // Reading the URL back proves that encoder and parser agree: eight distinct keys, with the plus
  // signs and %3A decoded again.
  const auto parts = split_url(url);
  ASSERT_TRUE(parts);
  const auto query = parse_query(parts->query);
  EXPECT_EQ(query.size(), 8u);
  EXPECT_EQ(query.at("scope"), "openid email profile");
  EXPECT_EQ(query.at("redirect_uri"), "http://127.0.0.1:5123/callback");
}

TEST(Provider, FormEncodingKeepsOnlyTheUnreservedCharacters) {
  EXPECT_EQ(form_encode("a b"), "a+b");
  EXPECT_EQ(form_encode("Az09-_.~"), "Az09-_.~");
  // A literal plus must be escaped, since a bare one reads back as a space. The é is two bytes in
  // UTF-8, and each is escaped on its own.
  EXPECT_EQ(form_encode("a+b&c=d/é"), "a%2Bb%26c%3Dd%2F%C3%A9");
}

}  // namespace
