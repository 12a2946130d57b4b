// The account sign-in of the application: the session start, sign-in completion and sign-out,
// Google sign-in (desktop loopback, mobile deep link) and the deep-link entry, over the shell's
// state. The application makes one Signin once the load has settled the endpoints, fills its
// hooks, and calls it from the GUI thread (start_session_at_launch from the start-up worker).
// Every server request runs on a worker, one after another; results come back on the GUI thread.
#pragma once

#include <tarnwick/shell/account_controls.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/signin/account_jobs.h>
#include <tarnwick/signin/android_deep_link_intent.h>
#include <tarnwick/signin/callback_result.h>
#include <tarnwick/signin/desktop_signin.h>
#include <tarnwick/signin/mobile_signin.h>
#include <tarnwick/signin/provider.h>
#include <tarnwick/signin/session_start.h>

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::signin {

using AccountControls = shell::AccountControls;

// What the sign-in needs from the rest of the application. An empty member does nothing (or
// takes the default named).
struct SigninHooks {
  // The presence channel manager; called from workers.
  PresenceControl presence;
  // The current table screen, on the GUI thread: its message line (plain text), its account
  // controls, and the human seat's name, avatar and title after the settings changed.
  std::function<void(const std::string&)> show_message;
  std::function<void(const AccountControls&)> set_account_controls;
  std::function<void()> refresh_own_seat;
  // Leaves the online table the user sits at, if any (a signed-out user has no seat there).
  std::function<void()> leave_table;
  // Enables the OK button of the last warning popup, when there is one.
  std::function<void()> enable_warning_ok;
  // The table's base font size and window scale, read when a popup is built (default: the
  // start-up FONT_SIZE and 1).
  std::function<double()> font_size;
  std::function<double()> scale;
  // Opens an address in the system browser (default: the shell's open_urls, whose notice goes
  // to show_message).
  std::function<void(const std::string&)> open_url;
  // Today's date in UTC (default: the system clock).
  std::function<std::chrono::sys_days()> today_utc;
  // The desktop callback server's listen step (tests; default 127.0.0.1, a free port).
  LoopbackServer::Listen loopback_listen;
};

// The message line's text for a flow's error record: a fixed text per error key, and one fixed
// text for any error the provider sent (never the provider's own words).
std::string google_error_text(const Json& error, bool chinese);

// "android", "ios", or "desktop" for every other platform name (compared in lower case).
std::string google_platform_name(const std::string& platform_name);

class Signin : public QObject {
  Q_OBJECT

 public:
  Signin(shell::AppState& state, SigninHooks hooks, ProviderConfig provider = {});
  ~Signin() override;

  shell::AppState& state() const { return state_; }
  SigninHooks& hooks() { return hooks_; }
  const ProviderConfig& provider() const { return provider_; }
  AccountJobs& jobs() { return jobs_; }
  bool chinese() const;
  // "zh-hans" or "en" for the current interface language.
  std::string preferred_language() const;
  void show_message(const std::string& text) const;
  void open_url(const std::string& url) const;

  // The start-up worker's step (blocking): the session start of a returning user. The worker
  // loads the server's game parameters itself once signed in.
  SessionStart start_session_at_launch();
  // At the application's stop: a desktop attempt under way ends (its callback server stops).
  void end_desktop_attempt();

  // Sign-in completion with the server's sign-in answer (a record holding the token pair): stores
  // the tokens and starts the session on a worker, then switches the table to signed in. A session
  // that cannot be started is a failed sign-in: the tokens are dropped and the message line says
  // so. `on_finished(signed_in)` runs last, on the GUI thread.
  void on_login_success(const Json& response, std::function<void(bool)> on_finished = {});
  // Sign-out: presence stopped, table controls signed out, records and profile pushed (unless the
  // account was deleted), settings and records back to copies of their defaults, the server told
  // and the tokens cleared. The message line then says "Logged out.", or `closing_text` when the
  // caller has its own word for it (the account deleted, the password changed).
  void on_logout_success(bool account_deleted = false, const std::string& closing_text = {});
  // The server turned the session down (a refused token refresh) while the user was signed in:
  // signed out as by the log-out button. Nothing when already signed out.
  void on_session_refused();

  // The Google button: fetches the platform's client id and starts the flow. `popup_message`
  // and `dismiss_popup` reach the sign-in popup while it is open.
  void on_google_login(std::function<void(const std::string&)> popup_message,
                       std::function<void()> dismiss_popup);
  // Starts the flow of the platform name with a client id; a desktop attempt replaces (cancels)
  // any earlier one.
  void start_google_login(const std::string& platform, const std::string& client_id);
  // The provider sign-in completion with a flow's callback result record.
  void login_with_google(const std::string& platform, const Json& callback_result);

  // Every mobile redirect enters here ("android" or "ios"): a repeat of the last URL is dropped,
  // the mobile flow answers it, and the completion follows 0.1 s later.
  void on_deep_link_url(const std::string& platform, const std::string& incoming_url);
  // iOS: the window's opened-URL event to on_deep_link_url.
  void ios_bind_deeplink_listener();
  // At load: on Android the deep-link receiver (once the server gave the client id), on iOS the
  // listener; nothing elsewhere. A redirect the platform keeps while the application is away is
  // picked up by the resume (shell::on_app_resume), through the state's sign_in_redirect, which
  // this object fills.
  void wire_platform();

  GoogleOAuthMobile& google_auth_mobile() { return mobile_; }
  const std::optional<std::string>& last_deeplink() const { return last_deeplink_; }
  DesktopSignin* desktop_attempt() const { return desktop_.get(); }
  AndroidDeepLinkIntent* dl_intent() const { return dl_intent_.get(); }

 private:
  SessionStartDeps session_deps() const;
  void start_desktop_attempt(const std::string& client_id);
  void signed_in(SessionStart outcome);
  void sign_in_failed();

  shell::AppState& state_;
  SigninHooks hooks_;
  ProviderConfig provider_;
  AccountJobs jobs_;
  GoogleOAuthMobile mobile_;
  std::unique_ptr<DesktopSignin> desktop_;
  std::unique_ptr<AndroidDeepLinkIntent> dl_intent_;
  std::optional<std::string> last_deeplink_;
};

}  // namespace tarnwick::signin
