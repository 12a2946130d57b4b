/*
 * Signs small claim sets with make_jwt and reads them back with verify_jwt, so that a right
 * secret, a wrong one, a published token and damaged text are each covered.
 */
#include <testsupport/fakeserver/fake_jwt.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testsupport {
namespace {

TEST(FakeJwt, SignedClaimsComeBackOnlyWithTheRightSecret) {
  const nlohmann::ordered_json claims = {{"user_id", 7}, {"exp", 1700000000}};
  const std::string token = make_jwt(claims, "s3cret");
  const auto back = verify_jwt(token, "s3cret");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, claims);
  EXPECT_FALSE(verify_jwt(token, "other"));

  // The payload is plain Base64url JSON, as a client that skips the signature reads it.
  const auto first = token.find('.');
  const auto payload = base64url_decode(token.substr(first + 1, token.rfind('.') - first - 1));
  ASSERT_TRUE(payload);
  EXPECT_EQ(nlohmann::ordered_json::parse(*payload), claims);
}

TEST(FakeJwt, MatchesAPublishedHs256Token) {
  // ordered_json keeps the keys as written, and their order is part of the signed text, so another
  // order would give another token.
  const nlohmann::ordered_json claims = {
      {"sub", "1234567890"}, {"name", "John Doe"}, {"iat", 1516239022}};
  EXPECT_EQ(make_jwt(claims, "your-256-bit-secret"),
            "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
            "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ."
            "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");
}

TEST(FakeJwt, JunkIsNoToken) {
  const std::string good = make_jwt({{"a", 1}}, "k");
  std::string tampered = good;
  // Flips the lowest bit of the payload's second character, y to x for {"a":1}: still Base64url,
  // but the signature no longer fits.
  tampered[good.find('.') + 2] ^= 1;
  for (const std::string& junk :
       {std::string(), std::string("abc"), std::string("a.b"), std::string("a.b.c"), tampered}) {
    EXPECT_FALSE(verify_jwt(junk, "k")) << junk;
  }
}

}  // namespace
}  // namespace testsupport
