// Fernet symmetric encryption (the published format): a token is URL-safe Base64 of version 0x80,
// a 64-bit big-endian timestamp, a 128-bit IV, AES-128-CBC ciphertext with PKCS#7 padding and an
// HMAC-SHA256 over all of that; the key is URL-safe Base64 of a 16-byte signing key followed by a
// 16-byte encryption key.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace credstore::fernet {

class FernetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Key {
  std::string signing;     // 16 bytes
  std::string encryption;  // 16 bytes
};

// A new key in its 44-character text form.
std::string generate_key();
// Throws FernetError when the text is not a valid Fernet key (trailing white space is ignored).
Key parse_key(std::string_view text);

// A new random IV and the current time.
std::string encrypt(const Key& key, std::string_view plaintext);
// Fixed timestamp and 16-byte IV (for the published test vectors).
std::string encrypt_at(const Key& key, std::string_view plaintext, std::uint64_t timestamp,
                       std::string_view iv);
// No age limit. Throws FernetError for a wrong key, a damaged or forged token, or no token at all.
std::string decrypt(const Key& key, std::string_view token);

}  // namespace credstore::fernet
