/*
 * Checks the proof-key helpers of the sign-in: the unpadded base64url encoding, the challenge
 * derived from a verifier, and the random values made for an attempt. Fixed inputs pin the
 * encoding and the hash, while random output can be checked just by its length, its alphabet, its
 * uniqueness and its agreement with pkce_challenge().
 */
#include <tarnwick/signin/pkce.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace tarnwick::signin;

bool url_safe(const std::string& text) {
  return text.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

// RFC 7636, appendix B: the verifier's 32 octets, the verifier and its S256 challenge.
TEST(Pkce, MatchesTheRfcExample) {
  const unsigned char octets[] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                  125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                  191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
  // The array has no terminating zero, so the length must be passed.
  const std::string verifier = b64url(std::string(reinterpret_cast<const char*>(octets), 32));
  EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  EXPECT_EQ(pkce_challenge(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, Base64UrlDropsThePadding) {
  EXPECT_EQ(b64url(""), "");
  EXPECT_EQ(b64url("f"), "Zg");
  EXPECT_EQ(b64url("fo"), "Zm8");
  EXPECT_EQ(b64url("foo"), "Zm9v");
  // The bytes fb ff split into the 6-bit values 62, 63 and 60, so this one input reaches both
  // characters in which the alphabet differs from plain base64.
  EXPECT_EQ(b64url("\xfb\xff"), "-_8");
}

TEST(Pkce, FreshPairsAndStatesHaveTheirLengthsAndNeverRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const PkcePair pair = make_pkce();
    const std::string state = make_state();
    // Unpadded, 32 bytes give 43 characters (ten groups of three make 40, the last two bytes 3
    // more), and 16 bytes give 22.
    EXPECT_EQ(pair.code_verifier.size(), 43u);
    EXPECT_EQ(pair.code_challenge.size(), 43u);
    EXPECT_EQ(state.size(), 22u);
    EXPECT_TRUE(url_safe(pair.code_verifier) && url_safe(pair.code_challenge) && url_safe(state));
    EXPECT_EQ(pair.code_challenge, pkce_challenge(pair.code_verifier));
    // Verifiers and states share one set, so a state equal to an earlier verifier would fail as
    // well.
    EXPECT_TRUE(seen.insert(pair.code_verifier).second);
    EXPECT_TRUE(seen.insert(state).second);
  }
}

}  // namespace
