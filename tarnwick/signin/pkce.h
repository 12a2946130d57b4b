// The proof key of a provider sign-in (PKCE with the S256 method): a random verifier, its
// challenge, and the random state value that the redirect must bring back. Every value travels as
// Base64url text without padding, so none needs escaping in a URL.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::signin {

struct PkcePair {
  std::string code_verifier;   // 32 random bytes: 43 characters
  std::string code_challenge;  // SHA-256 of the verifier: 43 characters
};

// The URL-safe Base64 alphabet, trailing "=" removed; empty input gives empty text.
std::string b64url(std::string_view bytes);

// The S256 transformation: Base64url of the SHA-256 digest of the verifier's bytes.
std::string pkce_challenge(std::string_view code_verifier);

// A fresh pair from the system's secure random source. Throws std::runtime_error when it fails.
PkcePair make_pkce();

// A fresh state value: 16 random bytes, 22 characters.
std::string make_state();

}  // namespace tarnwick::signin
