// The sign-in popup and the sign-out confirmation: open_login_popup opens the confirmation while
// a user is signed in, else the popup for e-mail sign-in, registration, Google sign-in, password
// reset and the site's rules and terms. Both are in-window modal overlays over the given
// top-level widget, built with the texts and sizes of the moment, and delete themselves once
// closed. GUI thread only.
#pragma once

#include <tarnwick/signin/signin.h>

#include <widgetry/popup.h>

class QWidget;

namespace tarnwick::signin {

// Debounce times of the popups' buttons, in seconds.
inline constexpr double LOGOUT_DEBOUNCE = 0.5;
inline constexpr double SIGN_IN_DEBOUNCE = 5;
inline constexpr double FORGOT_DEBOUNCE = 2;
inline constexpr double PAGE_DEBOUNCE = 3;

// Opens exactly one popup over `window` (default: the application's default window) and returns
// it. Its widgets carry object names: "email_input", "pass_input", "msg_label", "button_login",
// "button_reg", "button_Google", "button_forgot", "button_how", "button_terms", "button_close";
// in the confirmation "logout_label", "button_yes", "button_no".
widgetry::Popup* open_login_popup(Signin& signin, QWidget* window = nullptr);

}  // namespace tarnwick::signin
