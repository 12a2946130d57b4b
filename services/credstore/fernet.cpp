/*
 * Seals text under a two-part key and opens it again, using OpenSSL for AES and HMAC. Encryption
 * builds the binary token from left to right, appends a MAC over everything so far and encodes the
 * whole as Base64. Decryption undoes this in the opposite order: decode, check the shape, verify
 * the MAC, and only then run the cipher. Both directions share one AES routine, and failures
 * surface as FernetError.
 */
#include <platform/secure/random_bytes.h>
#include <services/credstore/base64.h>
#include <services/credstore/fernet.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <limits>
#include <memory>

namespace credstore::fernet {

namespace {

constexpr unsigned char VERSION = 0x80;
constexpr std::size_t BLOCK = 16;
// 25 bytes, so the shortest valid token has 25 + 16 + 32 = 73 bytes before Base64.
constexpr std::size_t HEADER = 1 + 8 + BLOCK;  // version, timestamp, IV
constexpr std::size_t MAC = 32;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes(data), data.size(), out,
            &len)) {
    throw FernetError("HMAC failed");
  }
  return std::string(reinterpret_cast<const char*>(out), len);
}

std::string aes_cbc(bool encrypt, const Key& key, std::string_view iv, std::string_view input) {
  // OpenSSL takes the length as an int; leaving room for one block also keeps n + tail within an
  // int.
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - BLOCK)) {
    throw FernetError("input too long");
  }
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, so one extra block is enough: 16 bytes of input become 32.
  std::string out(input.size() + BLOCK, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int tail = 0;
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, bytes(key.encryption), bytes(iv),
                        encrypt ? 1 : 0) != 1 ||
      EVP_CipherUpdate(ctx.get(), dst, &n, bytes(input), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), dst + n, &tail) != 1) {
    // When decrypting, the final step fails if the padding is malformed.
    throw FernetError(encrypt ? "encryption failed" : "invalid token");
  }
  // Cuts the buffer to what was written: encrypting 20 bytes gives n = 16 and tail = 16, so 36
  // bytes shrink to 32.
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

std::string generate_key() {
  return base64_encode(platform::secure_random_bytes(32), Base64Alphabet::url);
}

Key parse_key(std::string_view text) {
  // An editor or a copy may leave any white space after the key.
  while (!text.empty() &&
         std::string_view(" \t\n\r\v\f").find(text.back()) != std::string_view::npos) {
    text.remove_suffix(1);
  }
  const auto raw = base64_decode(text, Base64Alphabet::url);
  if (!raw || raw->size() != 32) throw FernetError("not a valid Fernet key");
  // The signing half comes first; swapping the halves would make existing tokens fail their MAC
  // check.
  return {raw->substr(0, 16), raw->substr(16)};
}

std::string encrypt(const Key& key, std::string_view plaintext) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return encrypt_at(key, plaintext, static_cast<std::uint64_t>(now),
                    platform::secure_random_bytes(BLOCK));
}

std::string encrypt_at(const Key& key, std::string_view plaintext, std::uint64_t timestamp,
                       std::string_view iv) {
  if (iv.size() != BLOCK) throw FernetError("the IV must have 16 bytes");
  std::string token(1, static_cast<char>(VERSION));
  // Most significant byte first: a timestamp of 0x1234 gives six zero bytes, then 0x12 and 0x34.
  for (int shift = 56; shift >= 0; shift -= 8) {
    token += static_cast<char>((timestamp >> shift) & 0xFF);
  }
  token += iv;
  token += aes_cbc(true, key, iv, plaintext);
  // The MAC is computed before it is appended, so it covers version, timestamp, IV and ciphertext
  // but not itself.
  token += hmac_sha256(key.signing, token);
  return base64_encode(token, Base64Alphabet::url);
}

std::string decrypt(const Key& key, std::string_view token) {
  const auto raw = base64_decode(token, Base64Alphabet::url);
  // The minimum size is tested first, so the subtraction cannot wrap and byte 0 exists. With 80
  // bytes, 80 - 25 - 32 = 23 is not a whole number of blocks, and the token is refused.
  if (!raw || raw->size() < HEADER + BLOCK + MAC || (raw->size() - HEADER - MAC) % BLOCK != 0 ||
      static_cast<unsigned char>((*raw)[0]) != VERSION) {
    throw FernetError("invalid token");
  }
  const std::string_view all(*raw);
  const std::string_view signed_part = all.substr(0, all.size() - MAC);
  const std::string expected = hmac_sha256(key.signing, signed_part);
  // CRYPTO_memcmp takes the same time wherever the bytes differ, and checking before decryption
  // keeps altered ciphertext away from the padding check.
  if (CRYPTO_memcmp(expected.data(), all.data() + signed_part.size(), MAC) != 0) {
    throw FernetError("invalid token");
  }
  // The IV starts at offset 9, after the version byte and the 8-byte timestamp, which is
  // authenticated but not otherwise examined.
  return aes_cbc(false, key, all.substr(9, BLOCK), signed_part.substr(HEADER));
}

}  // namespace credstore::fernet
