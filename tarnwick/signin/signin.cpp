/*
 * Joins the ways into and out of a signed-in session and shows their results. A Google sign-in
 * fetches the client identifier, then runs a desktop or a mobile attempt; both deliver a callback
 * result record to login_with_google, which exchanges it at the server and passes the answer to
 * on_login_success. That saves the tokens, starts the session and ends in signed_in or
 * sign_in_failed. Server requests run as jobs, each with a second function for the outcome.
 * on_logout_success resets the screen and the local values before its job tells the server.
 */
#include <platform/deeplink/deep_links.h>
#include <tarnlog/logger.h>
#include <tarnlog/plain_text.h>
#include <tarnlog/text_form.h>
#include <tarnwick/shell/browser_opener.h>
#include <tarnwick/shell/service_calls.h>
#include <tarnwick/signin/account_answers.h>
#include <tarnwick/signin/signin.h>
#include <tarnwick/signin/signin_texts.h>
#include <uiclock/schedule_once.h>

#include <QPointer>

#include <nlohmann/json.hpp>

#include <exception>

namespace tarnwick::signin {

namespace {

// An "error" value as a text: a text as it stands, anything else as JSON.
std::string error_value_text(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// Known keys get their own sentence and the rest get the cancelled text: a provider's
// "access_denied" ends there, and so does an error that is not a string, since its key becomes
// empty.
std::string google_error_text(const Json& error, bool chinese) {
  const std::string key = error.is_string() ? error.get<std::string>() : std::string();
  if (key == STATE_MISMATCH) return texts::GOOGLE_STATE_MISMATCH.in(chinese);
  if (key == MISSING_CODE || key == MISSING_CODE_OR_STATE) return texts::GOOGLE_NO_CODE.in(chinese);
  if (key == NO_CODE_RECEIVED) return texts::GOOGLE_TIMED_OUT.in(chinese);
  if (key == NO_PENDING_LOGIN) return texts::GOOGLE_NOT_PENDING.in(chinese);
  if (key == UNEXPECTED_REDIRECT) return texts::GOOGLE_BAD_LINK.in(chinese);
  if (key == LOOPBACK_UNAVAILABLE) return texts::GOOGLE_UNAVAILABLE.in(chinese);
  return texts::GOOGLE_CANCELLED.in(chinese);
}

// Case does not matter, so "Android" gives "android"; other names, "windows" for instance, count
// as desktop.
std::string google_platform_name(const std::string& platform_name) {
  const std::string name = tarnlog::ascii_lower(platform_name);
  return name == "android" || name == "ios" ? name : "desktop";
}

// provider_ must stay declared before mobile_, because members are initialised in declaration
// order and mobile_ copies it.
Signin::Signin(shell::AppState& state, SigninHooks hooks, ProviderConfig provider)
    : state_(state),
      hooks_(std::move(hooks)),
      provider_(std::move(provider)),
      mobile_(state.facts.endpoints.API_BASE_URL, provider_,
              [this](const std::string& url) { open_url(url); }) {
  std::string prefix = reversed_client_prefix(provider_);
  if (!prefix.empty()) prefix.pop_back();  // without its final full stop
  // The redirect function is kept in the shared state, so it holds a QPointer and does nothing
  // once this object is gone.
  QPointer<Signin> self(this);
  state_.sign_in_redirect.redirect_prefix = prefix;
  state_.sign_in_redirect.on_deep_link_url = [self](const std::string& platform,
                                                    const std::string& url) {
    if (self) self->on_deep_link_url(platform, url);
  };
}

Signin::~Signin() {
  // Cleared first, because the QPointer in that function becomes null only in the QObject base
  // destructor, too late for a link that arrives during the steps below.
  state_.sign_in_redirect.on_deep_link_url = nullptr;
  // The attempt's server thread and the worker's request end before what they use goes.
  desktop_.reset();
  jobs_.wait_idle();
}

bool Signin::chinese() const { return state_.settings.get().language == "CHN"; }

std::string Signin::preferred_language() const {
  return shell::preferred_language_for(state_.settings.get().language);
}

void Signin::show_message(const std::string& text) const {
  if (hooks_.show_message) hooks_.show_message(text);
}

// A hook replaces the system browser completely; without one the opener is set up at each call
// with the current language.
void Signin::open_url(const std::string& url) const {
  if (hooks_.open_url) {
    hooks_.open_url(url);
    return;
  }
  const auto settings = state_.settings.get();
  shell::BrowserDeps deps = shell::system_browser_deps(state_.facts.PLAT_FORM, settings.language);
  deps.show_status = hooks_.show_message;
  shell::open_urls(url, deps);
}

SessionStartDeps Signin::session_deps() const { return {hooks_.presence, hooks_.today_utc}; }

SessionStart Signin::start_session_at_launch() { return check_user_info(state_, session_deps()); }

void Signin::end_desktop_attempt() { desktop_.reset(); }

void Signin::on_login_success(const Json& response, std::function<void(bool)> on_finished) {
  if (!response.is_object()) {
    TARN_LOG_ERROR("Sign-in completion needs the sign-in answer record");
    return;
  }
  const std::string access = text_member(response, "access_token");
  const std::string refresh = text_member(response, "refresh_token");
  jobs_.run_for<SessionStart>(
      [this, access, refresh] {
        // The tokens go in first because check_user_info takes the refresh token from the token
        // manager and ends with no_refresh_token when it finds none. A storage error is logged and
        // the session start still runs.
        if (state_.token_manager) {
          try {
            state_.token_manager->save_tokens(access, refresh);
          } catch (const std::exception& e) {
            TARN_LOG_ERROR("The tokens could not be stored: {}", e.what());
          }
        }
        const SessionStart outcome = check_user_info(state_, session_deps());
        // A profile that failed to load counts as running and keeps the tokens; no_refresh_token
        // and activation_refused lead to logout.
        if (session_running(outcome)) {
          shell::set_game_parameters(state_);
        } else if (state_.api_client) {
          // A sign-in without a session leaves no tokens behind.
          state_.api_client->logout();
        }
        return outcome;
      },
      [this, on_finished = std::move(on_finished)](SessionStart outcome) {
        const bool ok = session_running(outcome);
        if (ok) {
          signed_in(outcome);
        } else {
          sign_in_failed();
        }
        if (on_finished) on_finished(ok);
      });
}

void Signin::signed_in(SessionStart outcome) {
  if (hooks_.set_account_controls) {
    AccountControls controls;
    controls.login_caption = state_.texts.get().get_text("logout_button_text");
    controls.dashboard_enabled = controls.save_enabled = controls.load_enabled = true;
    controls.history_enabled = controls.friends_enabled = true;
    hooks_.set_account_controls(controls);
  }
  // With profile_not_loaded nothing arrived from the profile, so the seat has nothing new to show.
  if (outcome == SessionStart::completed && hooks_.refresh_own_seat) hooks_.refresh_own_seat();
  show_message(state_.messages.get().exp_award_msg);
  TARN_LOG_INFO("Logged in successfully.");
  if (hooks_.enable_warning_ok) hooks_.enable_warning_ok();
}

void Signin::sign_in_failed() {
  // check_user_info leaves the flag untouched when it ends before the profile request, so it is
  // cleared here.
  state_.session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = false; });
  TARN_LOG_WARN("Login failed: the device session could not be started.");
  show_message(texts::SESSION_FAILED.in(chinese()));
}

void Signin::on_session_refused() {
  // Several requests can be refused at about the same time; the first clears IS_LOGGED_IN in
  // on_logout_success, and the rest return here.
  if (!state_.session.get().IS_LOGGED_IN) return;
  TARN_LOG_WARN("The server refused the session: signing the user out.");
  on_logout_success(false);
}

// Takes the user out locally at once and leaves the server requests to a job at the end, so the
// screen does not wait for them.
void Signin::on_logout_success(bool account_deleted, const std::string& closing_text) {
  state_.session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = false; });
  if (hooks_.leave_table) hooks_.leave_table();
  if (hooks_.presence.stop) hooks_.presence.stop();
  if (hooks_.presence.set_session_id) hooks_.presence.set_session_id(std::nullopt);
  if (hooks_.set_account_controls) {
    AccountControls controls;
    controls.login_caption = state_.texts.get().get_text("login_button_text");
    controls.dashboard_enabled = controls.friends_enabled = false;
    // Saving and the replay work for a signed-in user only: they must not look as if they did.
    controls.save_enabled = controls.history_enabled = false;
    hooks_.set_account_controls(controls);
  }

  // What goes to the server is read before the local values go back to their defaults.
  const shell::PlayerRecords records = state_.player_records.get();
  const shell::Settings settings = state_.settings.get();
  backendlink::ProfileSettings profile;
  profile.language = settings.preferred_language;
  if (!settings.avatar_files.empty()) profile.avatar = settings.avatar_files[0];
  if (const auto nick = settings.params.nickname()) profile.nickname = *nick;

  // Copies of the defaults: later changes of the live values never reach them.
  state_.player_records.set(shell::PlayerRecords{});
  shell::SettingsRecord defaults(
      shell::params_default(shell::default_music_file(state_.facts.bgmusic_path)));
  // The interface keeps its language, so the stored one stays the same as it.
  defaults.set_language(settings.language);
  state_.settings.with([&defaults](shell::Settings& s) {
    s.params = defaults;
    s.avatar_files = shell::avatar_files_default();
  });
  // A failed store is only logged: the live settings already hold the defaults and the sign-out
  // goes on.
  try {
    if (state_.storage) state_.storage->save_params(defaults.record());
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The default settings could not be stored: {}", e.what());
  }
  if (hooks_.refresh_own_seat) hooks_.refresh_own_seat();

  // The job works on copies of the records and profile, because the live values already hold
  // defaults that would otherwise overwrite the player's data on the server.
  jobs_.run(
      [this, account_deleted, records, profile] {
        if (!state_.api_client) return;
        // For a deleted account nothing is uploaded. Otherwise both updates have to precede
        // logout, which drops the tokens.
        if (!account_deleted) {
          state_.api_client->update_game_progress(shell::to_record(records));
          state_.api_client->update_profile_settings(profile);
        }
        state_.api_client->logout();
      },
      [this, closing_text] {
        TARN_LOG_INFO("Logged out.");
        show_message(closing_text.empty() ? texts::LOGGED_OUT.in(chinese()) : closing_text);
      });
}

void Signin::on_google_login(std::function<void(const std::string&)> popup_message,
                             std::function<void()> dismiss_popup) {
  show_message(texts::GOOGLE_WAIT.in(chinese()));
  const std::string platform = google_platform_name(state_.facts.PLAT_FORM);
  jobs_.run_for<std::optional<std::string>>(
      [this, platform]() -> std::optional<std::string> {
        if (!state_.api_client) return std::nullopt;
        return state_.api_client->get_google_client_id(platform);
      },
      [this, platform, popup_message = std::move(popup_message),
       dismiss_popup = std::move(dismiss_popup)](std::optional<std::string> client_id) {
        // No answer and an empty identifier are treated alike. The popup shows the text and is not
        // dismissed, so the user can read it there.
        if (!client_id || client_id->empty()) {
          const std::string text = texts::GOOGLE_NO_CLIENT.in(chinese());
          if (popup_message) popup_message(text);
          show_message(text);
          return;
        }
        if (popup_message) popup_message(texts::GOOGLE_OPENING.in(chinese()));
        TARN_LOG_INFO("Starting Google OAuth2 login for platform: {}", platform);
        start_google_login(platform, *client_id);
        // Also reached when the start failed, because start_google_login catches the exception and
        // shows its own message.
        if (dismiss_popup) dismiss_popup();
      });
}

void Signin::start_google_login(const std::string& platform, const std::string& client_id) {
  try {
    // The desktop attempt reports later through its callback, while the mobile start returns a
    // record: only {"ok": true} raises oauth_in_progress, since an error record has no "ok" and
    // value falls back to false.
    if (platform == "desktop") {
      start_desktop_attempt(client_id);
    } else if (mobile_.start_login(platform, client_id).value("ok", false)) {
      // From now until a resume picks up its redirect.
      state_.sign_in_redirect.oauth_in_progress = true;
    }
  } catch (const std::exception& e) {
    // No secure random bytes, or no thread for the callback server: nothing was opened.
    TARN_LOG_ERROR("Google sign-in could not start: {}", e.what());
    show_message(texts::GOOGLE_UNAVAILABLE.in(chinese()));
  }
}

void Signin::start_desktop_attempt(const std::string& client_id) {
  // The earlier attempt goes first, so that its server has stopped before a new one starts.
  desktop_.reset();
  DesktopSignin::Options options;
  options.provider = provider_;
  // The language is read at each call, so a change made during the attempt still reaches the
  // callback page.
  options.chinese = [&state = state_] { return state.settings.get().language == "CHN"; };
  options.open_url = [this](const std::string& url) { open_url(url); };
  options.listen = hooks_.loopback_listen;
  // The outcome is handled 0.1 seconds later and not inside the callback, because desktop_.reset()
  // there would destroy the object that is still calling.
  desktop_ = std::make_unique<DesktopSignin>(client_id, std::move(options), [this](Json record) {
    uiclock::schedule_once_for(
        this,
        [this, record = std::move(record)] {
          // finished() protects a newer attempt: if the user started again within the delay,
          // desktop_ already holds that one and it must go on.
          if (desktop_ && desktop_->finished()) desktop_.reset();
          login_with_google("desktop", record);
        },
        0.1);
  });
}

void Signin::login_with_google(const std::string& platform, const Json& callback_result) {
  if (!callback_result.is_object()) {
    TARN_LOG_ERROR("Google sign-in completion needs a callback result record");
    return;
  }
  if (const auto error = callback_result.find("error"); error != callback_result.end()) {
    TARN_LOG_INFO("Google sign-in ended without a code: {}",
                  tarnlog::repr(error_value_text(*error)));
    show_message(google_error_text(*error, chinese()));
    return;
  }
  const std::string language = preferred_language();
  const std::string install_id = state_.facts.INSTALL_ID;
  jobs_.run_for<backendlink::ApiResponse>(
      [this, platform, callback_result, language, install_id] {
        if (!state_.api_client) return backendlink::make_offline_response();
        return state_.api_client->login_with_google_backend(platform, callback_result, language,
                                                            install_id);
      },
      [this](backendlink::ApiResponse response) {
        // A body that is not an object becomes an empty one, so it has neither "error" nor a token
        // and ends as a failed login below.
        const Json answer = response.json().is_object() ? Json(response.json()) : Json::object();
        if (const auto error = answer.find("error"); error != answer.end()) {
          // Without an answer the error is the client's own sentence ("Connection not
          // available."); the server's is a code for the log ("invalid_grant"), not for the user.
          if (response.status_code == 0) {
            show_message(error_value_text(*error));
            return;
          }
          TARN_LOG_WARN("Google sign-in was refused: {}", tarnlog::repr(error_value_text(*error)));
          show_message(texts::GOOGLE_REFUSED.in(chinese()));
          return;
        }
        if (text_member(answer, "access_token").empty()) {
          show_message(texts::LOGIN_FAILED.in(chinese()));
          return;
        }
        show_message(texts::LOGIN_SUCCESSFUL.in(chinese()));
        state_.session.with([](shell::SessionState& s) { s.LOGGED_IN_METHOD = "oauth"; });
        on_login_success(answer);
      });
}

void Signin::on_deep_link_url(const std::string& platform, const std::string& incoming_url) {
  // A link delivered twice in a row must not reach handle_redirect_url again, where the used-up
  // sign-in would give NO_PENDING_LOGIN and show an error after a success. Only the latest link is
  // remembered.
  if (last_deeplink_ == incoming_url) return;
  last_deeplink_ = incoming_url;
  Json record = mobile_.handle_redirect_url(incoming_url);
  if (platform == "ios") {
    // The stored link has now been handled, so it is removed to keep it from being taken up again.
    // An exception here is logged and the sign-in continues.
    try {
      auto& ios = platform::ios_application();
      ios.remove_user_default(platform::PENDING_DEEP_LINK_KEY);
      ios.synchronize_user_defaults();
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("The pending redirect could not be removed: {}", e.what());
    }
  }
  uiclock::schedule_once_for(
      this, [this, platform, record = std::move(record)] { login_with_google(platform, record); },
      0.1);
}

void Signin::ios_bind_deeplink_listener() {
  // The platform may keep this function longer than this object lives; the QPointer turns a late
  // link into nothing.
  QPointer<Signin> self(this);
  platform::ios_application().bind_open_url([self](const std::string& value) {
    if (self) self->on_deep_link_url("ios", value);
  });
}

// Android needs the client identifier before it can listen, because its filter is the redirect
// scheme made from it; iOS binds at once, and other platforms bind nothing.
void Signin::wire_platform() {
  const std::string name = state_.facts.PLAT_FORM;
  if (name == "android") {
    jobs_.run_for<std::optional<std::string>>(
        [this]() -> std::optional<std::string> {
          if (!state_.api_client) return std::nullopt;
          return state_.api_client->get_google_client_id("android");
        },
        [this](std::optional<std::string> client_id) {
          if (!client_id || client_id->empty()) return;
          QPointer<Signin> self(this);
          // With the default provider and the identifier "12-ab.apps.googleusercontent.com" the
          // accepted scheme is "com.googleusercontent.apps.12-ab", the same text that
          // handle_redirect_url compares with.
          dl_intent_ = std::make_unique<AndroidDeepLinkIntent>(
              [self](const std::string& url) {
                if (self) self->on_deep_link_url("android", url);
              },
              std::set<std::string>{mobile_redirect_scheme(provider_, *client_id)},
              std::set<std::string>{}, state_.facts.DEBUG);
          dl_intent_->bind();
        });
  } else if (name == "ios") {
    ios_bind_deeplink_listener();
  }
}

}  // namespace tarnwick::signin
