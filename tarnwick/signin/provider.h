// The sign-in provider's side of Google sign-in: its authorization endpoint, the format of its
// client identifiers (from which the mobile redirect scheme is made), the scopes, and the
// authorization URL that sends the user to the provider with the proof key's challenge.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::signin {

struct ProviderConfig {
  // The OAuth 2.0 authorization endpoint.
  std::string auth_endpoint = "https://accounts.google.com/o/oauth2/auth";
  // A client identifier ends in "." + "apps." + this domain.
  std::string client_domain = "googleusercontent.com";
};

inline constexpr std::string_view SCOPES = "openid email profile";
inline constexpr std::string_view MOBILE_REDIRECT_PATH = "/oauth2redirect";

// ".apps.googleusercontent.com"
std::string client_domain_suffix(const ProviderConfig& provider);
// "com.googleusercontent.apps." (the suffix's labels backwards, each followed by ".")
std::string reversed_client_prefix(const ProviderConfig& provider);
// The reversed prefix followed by the client identifier without its suffix (every occurrence
// removed): the URL scheme of the mobile redirect.
std::string mobile_redirect_scheme(const ProviderConfig& provider, std::string_view client_id);
// The scheme followed by ":/oauth2redirect".
std::string mobile_redirect_uri(const ProviderConfig& provider, std::string_view client_id);

// The endpoint, "?" and the eight parameters form-encoded in their fixed order: client_id,
// redirect_uri, response_type=code, scope, state, code_challenge, code_challenge_method=S256,
// prompt=select_account.
std::string authorization_url(const ProviderConfig& provider, std::string_view client_id,
                              std::string_view redirect_uri, std::string_view state,
                              std::string_view code_challenge);

}  // namespace tarnwick::signin
