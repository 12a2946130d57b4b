// The application's pause and resume. A pause stops the presence channel; a resume starts it again
// (signed in or not: without a session it keeps trying to activate one) and, on Android and iOS,
// picks up a sign-in redirect that arrived while the application was in the background and hands
// it to the sign-in's deep-link entry on the next turn of the GUI thread. The application object's
// on_pause and on_resume call these on the GUI thread.
#pragma once

#include <platform/deeplink/deep_links.h>
#include <tarnwick/shell/app_state.h>

#include <string>

namespace tarnwick::shell {

// Both answer true: the application stays paused rather than stopping, and carries on.
bool on_app_pause(AppState& state);
bool on_app_resume(AppState& state);

// The resume's pick-up on `platform_name` ("android" or "ios"; nothing elsewhere) from the
// activity's current intent or the user defaults. Every failure of the platform bridge ends it
// silently.
void pick_up_sign_in_redirect(AppState& state, const std::string& platform_name,
                              platform::AndroidActivity& activity, platform::IosApplication& ios);
// The same on the platform's own activity and application.
void pick_up_sign_in_redirect(AppState& state, const std::string& platform_name);

}  // namespace tarnwick::shell
