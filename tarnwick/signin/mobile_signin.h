// The mobile Google sign-in (Android and iOS): the start makes a proof key and state, keeps them
// as the one pending sign-in and opens the provider's page; the redirect comes back through a
// deep link with the reversed client identifier as its scheme, and handle_redirect_url turns it
// into the callback result record. The pending sign-in is used once: any redirect addressed to
// it (right scheme and path) ends it, whatever the outcome. GUI thread only.
#pragma once

#include <tarnwick/signin/callback_result.h>
#include <tarnwick/signin/provider.h>

#include <functional>
#include <optional>
#include <string>

namespace tarnwick::signin {

class GoogleOAuthMobile {
 public:
  struct Pending {
    std::string platform;  // "android" or "ios"
    std::string client_id;
    std::string state;
    std::string code_verifier;
    std::string redirect_uri;
  };

  // `backend_base` is kept without its trailing "/".
  explicit GoogleOAuthMobile(std::string backend_base, ProviderConfig provider = {},
                             std::function<void(const std::string&)> open_url = {});

  void set_open_url(std::function<void(const std::string&)> open_url);
  const std::string& backend_base() const { return backend_base_; }
  const ProviderConfig& provider() const { return provider_; }
  const std::optional<Pending>& pending() const { return pending_; }

  // {"ok": true} after the browser was asked to open the provider's page, or {"error":
  // "unsupported_platform"} for a platform other than Android and iOS (nothing else happens).
  // A sign-in still pending is dropped.
  Json start_login(const std::string& platform, const std::string& client_id);
  // Never empty.
  Json handle_redirect_url(const std::string& url);

 private:
  std::string backend_base_;
  ProviderConfig provider_;
  std::function<void(const std::string&)> open_url_;
  std::optional<Pending> pending_;
};

}  // namespace tarnwick::signin
