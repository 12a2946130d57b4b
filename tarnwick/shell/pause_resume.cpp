#include <tarnwick/shell/pause_resume.h>

#include <widgetry/clock/schedule_once.h>

#include <exception>
#include <optional>

namespace tarnwick::shell {

namespace {

// The redirect waiting on `platform_name`, taken from where it waits; none when there is none.
std::optional<std::string> take_redirect(const std::string& platform_name,
                                         const std::string& prefix,
                                         platform::AppLinkBridge& links) {
  if (platform_name == "android") {
    const auto url = links.current_intent_data();
    if (!url || url->rfind(prefix, 0) != 0) return std::nullopt;
    links.clear_current_intent_data();
    return url;
  }
  if (platform_name == "ios") {
    const auto url = links.user_default_text(platform::PENDING_DEEP_LINK_KEY);
    if (!url || url->empty() || url->rfind(prefix, 0) != 0) return std::nullopt;
    links.remove_user_default(platform::PENDING_DEEP_LINK_KEY);
    return url;
  }
  return std::nullopt;
}

}  // namespace

bool on_app_pause(AppState& state) {
  if (state.ws_mgr) state.ws_mgr->stop();
  return true;
}

bool on_app_resume(AppState& state) {
  if (state.ws_mgr) state.ws_mgr->start();
  pick_up_sign_in_redirect(state, state.facts.PLAT_FORM, platform::app_link_bridge());
  return true;
}

void pick_up_sign_in_redirect(AppState& state, const std::string& platform_name,
                              platform::AppLinkBridge& links) {
  SignInRedirect& redirect = state.sign_in_redirect;
  if (!redirect.oauth_in_progress.load() || redirect.redirect_prefix.empty()) return;
  std::optional<std::string> url;
  try {
    url = take_redirect(platform_name, redirect.redirect_prefix, links);
  } catch (const std::exception&) {
    return;  // no bridge here, or the platform refused: nothing to pick up
  }
  if (!url) return;
  redirect.oauth_in_progress.store(false);
  widgetry::clock::schedule_once([entry = redirect.on_deep_link_url, platform_name, url = *url] {
    if (entry) entry(platform_name, url);
  });
}

}  // namespace tarnwick::shell
