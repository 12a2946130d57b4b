#include <services/credstore/base64.h>
#include <services/credstore/jwt_payload.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace credstore {
namespace {

std::string segment(const std::string& text) {
  std::string s = base64_encode(text, Base64Alphabet::url);
  while (!s.empty() && s.back() == '=') s.pop_back();
  return s;
}

TEST(JwtPayload, ReadsClaimsWithoutCheckingThem) {
  const std::string header = segment(R"({"alg":"HS256","typ":"JWT"})");
  const auto claims = decode_jwt_payload(header + "." + segment(R"({"exp":1,"sub":"u"})") + ".x");
  EXPECT_EQ(claims, nlohmann::json::parse(R"({"exp":1,"sub":"u"})"));
  // An empty signature is still a JWT; the payload is what counts.
  EXPECT_EQ(decode_jwt_payload(header + "." + segment(R"({"exp":2})") + ".")["exp"], 2);
}

TEST(JwtPayload, AnyFailureGivesTheEmptyRecord) {
  const std::string header = segment("{}");
  const std::string cases[] = {"",
                               "not-a-jwt",
                               "a.b",
                               "a.b.c.d",
                               header + ".%%%." + "sig",
                               header + "." + segment("[1,2]") + ".sig",
                               header + "." + segment("not json") + ".sig",
                               header + "." + segment("\"text\"") + ".sig",
                               header + "." + segment(R"({"exp":)") + ".sig"};
  for (const auto& token : cases) {
    EXPECT_EQ(decode_jwt_payload(token), nlohmann::json::object()) << token;
  }
}

}  // namespace
}  // namespace credstore
