/*
 * Fills the shared dashboard hooks with lambdas that hold the sign-in by reference and later sets
 * them back to null, so no hook is left pointing at a sign-in that has gone; both directions carry
 * on into the friends panel's wiring.
 */
#include <tarnwick/app/dashboard_wiring.h>
#include <tarnwick/app/friends_wiring.h>
#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/signin/login_popup.h>

namespace tarnwick::shell {

void wire_dashboard(signin::Signin& signin) {
  dashboard::DashboardHooks& hooks = dashboard::dashboard_hooks();
  hooks.sign_out = [&signin](bool account_deleted, const std::string& closing_text) {
    signin.on_logout_success(account_deleted, closing_text);
  };
  hooks.open_login_popup = [&signin] { signin::open_login_popup(signin); };
  wire_friends_panel();
}

void unwire_dashboard() {
  dashboard::DashboardHooks& hooks = dashboard::dashboard_hooks();
  hooks.sign_out = nullptr;
  hooks.open_login_popup = nullptr;
  unwire_friends_panel();
}

}  // namespace tarnwick::shell
