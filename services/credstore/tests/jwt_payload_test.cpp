/*
 * Checks decode_jwt_payload from both sides: a three-part token gives back the JSON of its middle
 * part, and a broken token gives an empty JSON object instead of an exception.
 */
#include <services/credstore/base64.h>
#include <services/credstore/jwt_payload.h>
#include <services/credstore/tests/jwt_segment.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace credstore {
namespace {

using test_tokens::jwt_segment;
TEST(JwtPayload, ReadsClaimsWithoutCheckingThem) {
  const std::string header = jwt_segment(R"({"alg":"HS256","typ":"JWT"})");
  const auto claims =
      decode_jwt_payload(header + "." + jwt_segment(R"({"exp":1,"sub":"u"})") + ".x");
  // The expiry of 1 is one second after the Unix epoch and the signature is a bare x, yet the
  // claims come back: decoding judges neither.
  EXPECT_EQ(claims, nlohmann::json::parse(R"({"exp":1,"sub":"u"})"));
  // An empty signature is still a JWT; the payload is what counts.
  EXPECT_EQ(decode_jwt_payload(header + "." + jwt_segment(R"({"exp":2})") + ".")["exp"], 2);
}

TEST(JwtPayload, AnyFailureGivesTheEmptyRecord) {
  const std::string header = jwt_segment("{}");
  // The array and the quoted text are valid JSON in a well-formed token, but still count as
  // failures because they are not objects.
  const std::string cases[] = {"",
                               "not-a-jwt",
                               "a.b",
                               "a.b.c.d",
                               header + ".%%%." + "sig",
                               header + "." + jwt_segment("[1,2]") + ".sig",
                               header + "." + jwt_segment("not json") + ".sig",
                               header + "." + jwt_segment("\"text\"") + ".sig",
                               header + "." + jwt_segment(R"({"exp":)") + ".sig"};
  for (const auto& token : cases) {
    EXPECT_EQ(decode_jwt_payload(token), nlohmann::json::object()) << token;
  }
}

}  // namespace
}  // namespace credstore
