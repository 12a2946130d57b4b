/*
 * Links an authorization request to the redirect that answers it later, through the optional
 * pending_. start_login fills it with what the answer will need: the state to compare, and the
 * verifier and redirect URI that must accompany the code. handle_redirect_url checks the address
 * first, then takes the entry out and judges the query against it.
 */
#include <tarnwick/signin/mobile_signin.h>
#include <tarnwick/signin/pkce.h>
#include <tarnwick/signin/url_form.h>

#include <QString>

namespace tarnwick::signin {

GoogleOAuthMobile::GoogleOAuthMobile(std::string backend_base, ProviderConfig provider,
                                     std::function<void(const std::string&)> open_url)
    : backend_base_(std::move(backend_base)),
      provider_(std::move(provider)),
      open_url_(std::move(open_url)) {
  while (!backend_base_.empty() && backend_base_.back() == '/') backend_base_.pop_back();
}

void GoogleOAuthMobile::set_open_url(std::function<void(const std::string&)> open_url) {
  open_url_ = std::move(open_url);
}

Json GoogleOAuthMobile::start_login(const std::string& platform, const std::string& client_id) {
  const std::string name = QString::fromStdString(platform).toLower().toStdString();
  if (name != "android" && name != "ios") return error_result(UNSUPPORTED_PLATFORM);
  const PkcePair pkce = make_pkce();
  Pending pending{name, client_id, make_state(), pkce.code_verifier,
                  mobile_redirect_uri(provider_, client_id)};
  const std::string url = authorization_url(provider_, client_id, pending.redirect_uri,
                                            pending.state, pkce.code_challenge);
  // Stored before the page opens, so that a redirect arriving while open_url_ still runs already
  // finds its entry.
  pending_ = std::move(pending);
  if (open_url_) open_url_(url);
  return Json{{"ok", true}};
}

Json GoogleOAuthMobile::handle_redirect_url(const std::string& url) {
  if (!pending_) return error_result(NO_PENDING_LOGIN);
  const auto parts = split_url(url);
  // A link with another scheme or path leaves pending_ untouched, so the real redirect can still
  // complete the sign-in.
  if (!parts || parts->scheme != mobile_redirect_scheme(provider_, pending_->client_id) ||
      parts->path != MOBILE_REDIRECT_PATH) {
    return error_result(UNEXPECTED_REDIRECT);
  }
  // From here the redirect answers this sign-in, so it is used up whatever the outcome.
  const Pending pending = std::move(*pending_);
  pending_.reset();
  const auto query = parse_query(parts->query);
  const auto value = [&query](const char* key) -> std::optional<std::string> {
    const auto it = query.find(key);
    if (it == query.end()) return std::nullopt;
    return it->second;
  };
  const auto code = value("code");
  const auto state = value("state");
  const auto error = value("error");
  // The provider's own error counts only with the right state; error=access_denied with a wrong
  // state and no code ends as MISSING_CODE_OR_STATE.
  if (error && state == pending.state) return error_result(*error);
  if (!code || !state) return error_result(MISSING_CODE_OR_STATE);
  if (*state != pending.state) return error_result(STATE_MISMATCH);
  return success_result(*code, pending.code_verifier, pending.redirect_uri);
}

}  // namespace tarnwick::signin
