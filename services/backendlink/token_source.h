// What the API client needs of the token manager: the token check before each authenticated call,
// the current tokens, and storing or clearing the pair on sign-in and sign-out. The application
// hands the client its Credstore through CredstoreTokenSource; tests use a small stand-in.
#pragma once

#include <string>

namespace backendlink {

class TokenSource {
 public:
  virtual ~TokenSource() = default;
  // True when a usable access token is in place afterwards (after a refresh when one was due).
  virtual bool refresh_if_needed() = 0;
  // "" when there is none.
  virtual std::string access_token() const = 0;
  virtual std::string refresh_token() const = 0;
  // May throw when the store cannot be written.
  virtual void save_tokens(const std::string& access, const std::string& refresh) = 0;
  virtual void clear_tokens() = 0;
};

}  // namespace backendlink
