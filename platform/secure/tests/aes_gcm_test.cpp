/*
 * Checks sealing and opening as a round trip, then shows that a change to the data, tag, IV or key
 * makes opening throw. The ciphertexts come from aes_gcm_seal itself, not from fixed vectors.
 */
#include <platform/secure/aes_gcm.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

const std::string KEY(32, 'k');

TEST(AesGcm, SealsWithAFreshIvAndOpensBack) {
  for (const std::string& plaintext : {std::string{}, std::string("x"), std::string(1000, 'p')}) {
    const GcmSealed a = aes_gcm_seal(KEY, plaintext);
    const GcmSealed b = aes_gcm_seal(KEY, plaintext);
    EXPECT_EQ(a.iv.size(), GCM_IV_BYTES);
    // The ciphertext is as long as the plaintext, so sizes 0, 1 and 1000 give 16, 17 and 1016
    // bytes with the tag.
    EXPECT_EQ(a.ciphertext.size(), plaintext.size() + GCM_TAG_BYTES);
    EXPECT_NE(a.iv, b.iv);
    EXPECT_EQ(aes_gcm_open(KEY, a.iv, a.ciphertext), plaintext);
  }
  const std::string key16(16, 'q');
  const GcmSealed short_key = aes_gcm_seal(key16, "m");
  EXPECT_EQ(aes_gcm_open(key16, short_key.iv, short_key.ciphertext), "m");
}

TEST(AesGcm, AnyChangeFailsTheTag) {
  const GcmSealed s = aes_gcm_seal(KEY, "access and refresh");
  // The text has 18 bytes, so the 34 positions cover the encrypted bytes (0 to 17) and the tag (18
  // to 33).
  for (std::size_t i = 0; i < s.ciphertext.size(); ++i) {
    std::string changed = s.ciphertext;
    changed[i] = static_cast<char>(changed[i] ^ 1);
    EXPECT_THROW(aes_gcm_open(KEY, s.iv, changed), CipherError) << i;
  }
  std::string iv = s.iv;
  iv[0] = static_cast<char>(iv[0] ^ 1);
  EXPECT_THROW(aes_gcm_open(KEY, iv, s.ciphertext), CipherError);
  EXPECT_THROW(aes_gcm_open(std::string(32, 'j'), s.iv, s.ciphertext), CipherError);
  // 15 bytes are one too few to hold even the tag.
  EXPECT_THROW(aes_gcm_open(KEY, s.iv, s.ciphertext.substr(0, 15)), CipherError);
  EXPECT_THROW(aes_gcm_seal("short", "x"), CipherError);
}

}  // namespace
}  // namespace platform
