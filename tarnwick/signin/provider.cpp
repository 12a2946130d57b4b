/*
 * Builds the strings of a provider sign-in from the configuration and the client identifier,
 * keeping no state. The domain suffix is the root: its labels reversed give the prefix, prefix and
 * bare identifier give the scheme, and scheme plus path give the redirect URI. The same inputs
 * give the same scheme, which lets a redirect be recognised later.
 */
#include <tarnwick/signin/provider.h>
#include <tarnwick/signin/url_form.h>

#include <vector>

namespace tarnwick::signin {

std::string client_domain_suffix(const ProviderConfig& provider) {
  return ".apps." + provider.client_domain;
}

std::string reversed_client_prefix(const ProviderConfig& provider) {
  const std::string suffix = client_domain_suffix(provider);
  // The labels are views into suffix, which must outlive them.
  std::vector<std::string_view> labels;
  std::string_view rest = suffix;
  // For ".apps.googleusercontent.com" the first round finds the dot at 0 and adds no label; the
  // next rounds add "apps", "googleusercontent" and "com", and the last finds no dot and empties
  // rest.
  while (!rest.empty()) {
    const auto dot = rest.find('.');
    if (dot != 0) labels.push_back(rest.substr(0, dot));
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  std::string prefix;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) prefix += std::string(*it) + '.';
  return prefix;
}

std::string mobile_redirect_scheme(const ProviderConfig& provider, std::string_view client_id) {
  const std::string suffix = client_domain_suffix(provider);
  std::string id(client_id);
  // The search resumes at the place of the removal, because erase has moved the following text
  // there.
  for (auto at = id.find(suffix); at != std::string::npos; at = id.find(suffix, at))
    id.erase(at, suffix.size());
  return reversed_client_prefix(provider) + id;
}

std::string mobile_redirect_uri(const ProviderConfig& provider, std::string_view client_id) {
  return mobile_redirect_scheme(provider, client_id) + ":" + std::string(MOBILE_REDIRECT_PATH);
}

std::string authorization_url(const ProviderConfig& provider, std::string_view client_id,
                              std::string_view redirect_uri, std::string_view state,
                              std::string_view code_challenge) {
  const std::vector<std::pair<std::string, std::string>> params = {
      {"client_id", std::string(client_id)},
      {"redirect_uri", std::string(redirect_uri)},
      {"response_type", "code"},
      {"scope", std::string(SCOPES)},
      {"state", std::string(state)},
      {"code_challenge", std::string(code_challenge)},
      {"code_challenge_method", "S256"},
      {"prompt", "select_account"},
  };
  return provider.auth_endpoint + "?" + form_encode(params);
}

}  // namespace tarnwick::signin
