// AES-GCM with a 128-bit tag appended to the ciphertext and a fresh random 96-bit IV per
// encryption: the cipher the Android key store gives the token store, here done with OpenSSL.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GcmSealed {
  std::string iv;
  std::string ciphertext;  // the encrypted bytes followed by the 16-byte tag
};

inline constexpr std::size_t GCM_TAG_BYTES = 16;
inline constexpr std::size_t GCM_IV_BYTES = 12;

// `key` holds 16, 24 or 32 bytes (AES-128, -192, -256). Throws CipherError.
GcmSealed aes_gcm_seal(std::string_view key, std::string_view plaintext);
// Throws CipherError when the tag does not verify (wrong key, IV or data) or the input is short.
std::string aes_gcm_open(std::string_view key, std::string_view iv, std::string_view ciphertext);

}  // namespace platform
