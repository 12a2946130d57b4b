/*
 * Derives the texts of the proof key from random bytes and SHA-256, with b64url as the common last
 * step.
 */
#include <platform/secure/random_bytes.h>
#include <services/credstore/base64.h>
#include <tarnwick/signin/pkce.h>

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace tarnwick::signin {

std::string b64url(std::string_view bytes) {
  // With padding, 16 bytes encode to 24 characters ending in two "="; the loop leaves 22.
  std::string text = credstore::base64_encode(bytes, credstore::Base64Alphabet::url);
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

std::string pkce_challenge(std::string_view code_verifier) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(code_verifier.data(), code_verifier.size(), digest.data(), &length, EVP_sha256(),
                 nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return b64url(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
}

PkcePair make_pkce() {
  PkcePair pair;
  pair.code_verifier = b64url(platform::secure_random_bytes(32));
  // The digest covers the 43 characters of the verifier text, not the 32 random bytes, because the
  // verifier is later checked as text.
  pair.code_challenge = pkce_challenge(pair.code_verifier);
  return pair;
}

std::string make_state() { return b64url(platform::secure_random_bytes(16)); }

}  // namespace tarnwick::signin
