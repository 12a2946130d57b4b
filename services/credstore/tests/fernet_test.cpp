/*
 * Checks the Fernet functions against a fixed vector and against each other. A given key, time and
 * IV must produce one exact token, which pins the byte layout, while fresh keys and tokens must
 * survive a round trip. Keys and tokens that are damaged, cut short or mismatched must end in a
 * FernetError.
 */
#include <services/credstore/base64.h>
#include <services/credstore/fernet.h>

#include <gtest/gtest.h>

namespace credstore::fernet {
namespace {

// The published Fernet test vector.
const char* KEY = "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=";
const char* TOKEN =
    "gAAAAAAdwJ6wAAECAwQFBgcICQoLDA0ODy021cpGVWKZ_eEwCGM4BLLF_5CV9dOPmrhuVUPgJobwOz7JcbmrR64jVmpU4I"
    "wqDA==";
const std::uint64_t TIMESTAMP = 499162800;

// Appended byte by byte because the first byte is zero, which would end a C string at once.
std::string iv_0_to_15() {
  std::string iv;
  for (char c = 0; c < 16; ++c) iv += c;
  return iv;
}

TEST(Fernet, PublishedVector) {
  const Key key = parse_key(KEY);
  // Passing the time and IV in makes the output repeatable, which encrypt's is not.
  EXPECT_EQ(encrypt_at(key, "hello", TIMESTAMP, iv_0_to_15()), TOKEN);
  // The token's time is long past, so this also shows that decrypt sets no age limit.
  EXPECT_EQ(decrypt(key, TOKEN), "hello");
}

TEST(Fernet, FreshKeysAndTokensRoundTrip) {
  const std::string text = generate_key();
  EXPECT_EQ(text.size(), 44u);
  EXPECT_NE(text, generate_key());
  const Key key = parse_key(text);
  const std::string plaintext = R"({"access": "a.b.c", "refresh": ""})";
  const std::string a = encrypt(key, plaintext);
  const std::string b = encrypt(key, plaintext);
  EXPECT_NE(a, b);
  EXPECT_EQ(decrypt(key, a), plaintext);
  EXPECT_EQ(decrypt(key, b), plaintext);
  EXPECT_EQ(decrypt(key, encrypt(key, "")), "");
  // A trailing line end, as an editor leaves it, does not spoil the key.
  EXPECT_EQ(decrypt(parse_key(std::string(KEY) + "\n"), TOKEN), "hello");
}

TEST(Fernet, RefusesBadKeys) {
  // 40 characters decode to 30 bytes. The 31 and 33 byte keys both encode to 44 characters like a
  // good one, so the decoded length has to be checked, not just the text's.
  const std::string cases[] = {"",
                               "short",
                               std::string(KEY).substr(0, 40),
                               base64_encode(std::string(31, 'k'), Base64Alphabet::url),
                               base64_encode(std::string(33, 'k'), Base64Alphabet::url),
                               std::string(44, '*')};
  for (const auto& text : cases) EXPECT_THROW(parse_key(text), FernetError) << text;
}

TEST(Fernet, RefusesDamagedForgedAndForeignTokens) {
  const Key key = parse_key(KEY);
  const std::string raw = *base64_decode(TOKEN, Base64Alphabet::url);
  // Every single changed byte is caught: version, time, IV, ciphertext or tag.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // The change is made to the decoded bytes and encoded again, so the text stays valid base64
    // and the refusal can't come from the decoder.
    std::string changed = raw;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_THROW(decrypt(key, base64_encode(changed, Base64Alphabet::url)), FernetError) << i;
  }
  EXPECT_THROW(decrypt(key, base64_encode(raw.substr(0, raw.size() - 1), Base64Alphabet::url)),
               FernetError);
  EXPECT_THROW(decrypt(key, ""), FernetError);
  EXPECT_THROW(decrypt(key, "not a token"), FernetError);
  EXPECT_THROW(decrypt(parse_key(generate_key()), TOKEN), FernetError);
}

}  // namespace
}  // namespace credstore::fernet
