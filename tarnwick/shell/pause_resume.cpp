/*
 * Stops and restarts the presence channel with the application, and on resume carries a waiting
 * sign-in redirect from the platform to the sign-in. The pick-up passes several gates: a mobile
 * platform, a sign-in under way, a known prefix, then a matching URL. A match is first removed
 * from the platform, then the in-progress flag drops, and only then is the deep-link entry queued.
 */
#include <tarnwick/shell/pause_resume.h>

#include <uiclock/schedule_once.h>

#include <exception>
#include <optional>

namespace tarnwick::shell {

namespace {

// The prefix has to stand at position 0: with "app:/cb", the text "app:/cb?x=1" matches and "see
// app:/cb" does not.
bool begins_with(const std::optional<std::string>& url, const std::string& prefix) {
  return url && !url->empty() && url->rfind(prefix, 0) == 0;
}

// The redirect waiting on `platform_name`, taken from where it waits; none when there is none.
std::optional<std::string> take_redirect(const std::string& platform_name,
                                         const std::string& prefix,
                                         platform::AndroidActivity& activity,
                                         platform::IosApplication& ios) {
  if (platform_name == "android") {
    const auto intent = activity.intent();
    if (!intent) return std::nullopt;
    auto url = intent->data_text();
    if (!begins_with(url, prefix)) return std::nullopt;
    // Given back without its data, so a later resume does not see the same redirect.
    intent->clear_data();
    activity.set_intent(intent);
    return url;
  }
  if (platform_name == "ios") {
    auto url = ios.user_default_text(platform::PENDING_DEEP_LINK_KEY);
    // A text that does not match stays stored; only a taken one is removed.
    if (!begins_with(url, prefix)) return std::nullopt;
    ios.remove_user_default(platform::PENDING_DEEP_LINK_KEY);
    ios.synchronize_user_defaults();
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
  pick_up_sign_in_redirect(state, state.facts.PLAT_FORM);
  return true;
}

void pick_up_sign_in_redirect(AppState& state, const std::string& platform_name,
                              platform::AndroidActivity& activity, platform::IosApplication& ios) {
  SignInRedirect& redirect = state.sign_in_redirect;
  if (platform_name != "android" && platform_name != "ios") return;
  // Without the prefix test, an empty prefix would match any non-empty URL.
  if (!redirect.oauth_in_progress.load() || redirect.redirect_prefix.empty()) return;
  std::optional<std::string> url;
  try {
    url = take_redirect(platform_name, redirect.redirect_prefix, activity, ios);
  } catch (const std::exception&) {
    return;  // no bridge here, or the platform refused: nothing to pick up
  }
  if (!url) return;
  redirect.oauth_in_progress.store(false);
  // The lambda holds copies, because it runs after this function has returned and its references
  // may be gone.
  uiclock::schedule_once([entry = redirect.on_deep_link_url, platform_name, url = *url] {
    if (entry) entry(platform_name, url);
  });
}

void pick_up_sign_in_redirect(AppState& state, const std::string& platform_name) {
  // Tested here as well, so that elsewhere the platform objects are not even asked for.
  if (platform_name != "android" && platform_name != "ios") return;
  pick_up_sign_in_redirect(state, platform_name, platform::android_activity(),
                           platform::ios_application());
}

}  // namespace tarnwick::shell
