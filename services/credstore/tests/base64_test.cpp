/*
 * Checks encoding and decoding against fixed pairs, then the texts that decoding must refuse. The
 * plain texts run from zero to six bytes, so each remainder of a division by three, and with it
 * each form of padding, comes up at least twice.
 */
#include <services/credstore/base64.h>

#include <gtest/gtest.h>

namespace credstore {
namespace {

TEST(Base64, KnownVectorsInBothAlphabets) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    for (const auto alphabet : {Base64Alphabet::standard, Base64Alphabet::url}) {
      EXPECT_EQ(base64_encode(plain, alphabet), encoded);
      EXPECT_EQ(base64_decode(encoded, alphabet), plain);
    }
  }
  // These 24 bits split into the six-bit values 62, 63, 62 and 63, the two values whose characters
  // differ between the alphabets.
  const std::string high("\xfb\xff\xbf", 3);
  EXPECT_EQ(base64_encode(high, Base64Alphabet::standard), "+/+/");
  EXPECT_EQ(base64_encode(high, Base64Alphabet::url), "-_-_");
  EXPECT_EQ(base64_decode("-_-_", Base64Alphabet::url), high);
  // Padding may be left out, as in JWT segments.
  EXPECT_EQ(base64_decode("Zm9vYg", Base64Alphabet::url), "foob");
  EXPECT_EQ(base64_decode("Zm9vYmE", Base64Alphabet::url), "fooba");
}

TEST(Base64, RefusesWhatNoEncodingGives) {
  // A single character left over holds six bits, too few for a byte, which rules out "Z" and
  // "Zm9vY". Padding must be complete and stand at the end if it is there at all, each alphabet
  // refuses the other's characters, and blanks and line breaks are not skipped.
  const std::pair<const char*, Base64Alphabet> bad[] = {
      {"Z", Base64Alphabet::url},         {"Zm9vY", Base64Alphabet::url},
      {"Zg=", Base64Alphabet::url},       {"Z===", Base64Alphabet::url},
      {"Zg==Zg==", Base64Alphabet::url},  {"-_-_", Base64Alphabet::standard},
      {"+/+/", Base64Alphabet::url},      {"Zm9v\n", Base64Alphabet::url},
      {"Zm 9v", Base64Alphabet::standard}};
  for (const auto& [text, alphabet] : bad) {
    EXPECT_EQ(base64_decode(text, alphabet), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace credstore
