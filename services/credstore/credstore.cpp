/*
 * Keeps the access and refresh tokens in memory and in a token store, and renews the access token
 * over HTTP. refresh_mutex_ lets one refresh run at a time, while mutex_ guards the tokens and
 * settings for short stretches and is free while a request is out; when both are needed,
 * refresh_mutex_ is taken first. Because the tokens can change during a request, a refresh
 * compares the current refresh token with the one it sent before it replaces or clears them. A
 * definite refusal signs the user out; other failures keep the tokens and start a back-off.
 */
#include <services/credstore/credstore.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/json_text.h>
#include <services/credstore/jwt_payload.h>
#include <tarnjson/json_limits.h>
#include <tarnjson/log_form.h>
#include <tarnjson/member.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace credstore {

namespace {

using services::http::Request;
using services::http::Response;

// No value becomes an empty string, so the result holds a value whatever comes in; save_tokens
// relies on this when it dereferences both tokens.
std::optional<std::string> non_empty(const std::optional<std::string>& value) {
  return value && !value->empty() ? value : std::optional<std::string>("");
}

bool present(const std::optional<std::string>& token) { return token && !token->empty(); }

// Both token endpoints take the refresh token alone, with no authorization or language header.
Request refresh_post(const std::string& url, const std::string& refresh,
                     std::chrono::milliseconds timeout) {
  Request request{"POST",
                  url,
                  {{"Content-Type", "application/json"}},
                  spaced_json_object({{"refresh", refresh}}),
                  timeout};
  // The reader refuses a longer answer anyway; the cap stops reading it while it streams.
  request.max_body_bytes = tarnjson::SMALL_ANSWER.max_bytes;
  return request;
}

// An empty text counts as missing. In a refresh answer this makes an empty access token a failure,
// while an empty refresh token leaves the old one in use.
std::optional<std::string> text_field(const nlohmann::json& record, const char* name) {
  const nlohmann::json* value = tarnjson::member(record, name);
  if (!value || !value->is_string() || value->get<std::string>().empty()) return std::nullopt;
  return value->get<std::string>();
}

std::int64_t exp_seconds(const nlohmann::json& claims) {
  const auto it = claims.find("exp");
  if (it == claims.end()) return 0;
  // A claim that is not a number counts as missing, so the token reads as expired. Unsigned
  // first: an unsigned number is an integer too, and one past the signed range must not wrap.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    return v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(v);
  }
  if (it->is_number_float()) {
    // Rounding down keeps a fraction from lengthening the life: 100.9 becomes 100. The negated
    // test below also catches NaN, and its bound lies under 2^63, about 9.22e18, so the cast stays
    // in range.
    const double v = std::floor(it->get<double>());
    if (!(std::abs(v) < 9.0e18)) return 0;
    return static_cast<std::int64_t>(v);
  }
  if (it->is_number_integer()) return it->get<std::int64_t>();
  return 0;
}

// exp - now within the 64-bit range: an expiry too far either way for the difference reads as
// the farthest time there is, never as one wrapped round to the other side.
std::int64_t seconds_until(std::int64_t exp, std::int64_t now) {
  constexpr auto LOW = std::numeric_limits<std::int64_t>::min();
  constexpr auto HIGH = std::numeric_limits<std::int64_t>::max();
  // Each test adds now on the side that cannot overflow. With now 100 and exp LOW + 50 the
  // difference would be LOW - 50, so LOW is given.
  if (now > 0 && exp < LOW + now) return LOW;
  if (now < 0 && exp > HIGH + now) return HIGH;
  return exp - now;
}

}  // namespace

std::int64_t system_clock_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The other constructor runs to its end first and loads the tokens through the store; the two
// paths set here then replace the defaults and have no part in that load.
Credstore::Credstore(std::string api_base_url, std::shared_ptr<services::http::HttpClient> http,
                     const StoreFolders& folders, const std::string& platform_name, Clock clock)
    : Credstore(std::move(api_base_url), std::move(http), make_token_store(folders, platform_name),
                std::move(clock)) {
  key_path_ = folders.home / DESKTOP_KEY_FILE;
  token_file_ = folders.home / DESKTOP_TOKEN_FILE;
}

// The store must not be null, as loading uses it at once. The HTTP client may be null: a refresh
// then fails and a logout tells no server.
Credstore::Credstore(std::string api_base_url, std::shared_ptr<services::http::HttpClient> http,
                     std::unique_ptr<TokenStore> store, Clock clock)
    : api_base_url_(std::move(api_base_url)),
      http_(std::move(http)),
      store_(std::move(store)),
      clock_(clock ? std::move(clock) : Clock(system_clock_seconds)),
      key_path_(default_home_dir() / DESKTOP_KEY_FILE),
      token_file_(default_home_dir() / DESKTOP_TOKEN_FILE) {
  load_tokens();
}

Credstore::~Credstore() = default;

std::string Credstore::api_base_url() const {
  std::lock_guard lock(mutex_);
  return api_base_url_;
}

void Credstore::set_api_base_url(std::string url) {
  std::lock_guard lock(mutex_);
  api_base_url_ = std::move(url);
}

void Credstore::set_timeouts(std::chrono::milliseconds refresh, std::chrono::milliseconds logout) {
  std::lock_guard lock(mutex_);
  refresh_timeout_ = refresh;
  logout_timeout_ = logout;
}

std::optional<std::string> Credstore::access_token() const {
  std::lock_guard lock(mutex_);
  return access_token_;
}

std::optional<std::string> Credstore::refresh_token() const {
  std::lock_guard lock(mutex_);
  return refresh_token_;
}

// Memory changes before the store is written. If the store throws, the exception reaches the
// caller but the new pair is already in use. A new pair also ends a back-off left by the old one.
void Credstore::save_tokens(const std::optional<std::string>& access,
                            const std::optional<std::string>& refresh) {
  std::lock_guard lock(mutex_);
  access_token_ = non_empty(access);
  refresh_token_ = non_empty(refresh);
  hold_secrets_locked();
  backoff_from_.reset();
  store_->save(*access_token_, *refresh_token_);
}

void Credstore::load_tokens() {
  std::lock_guard lock(mutex_);
  try {
    const TokenPair pair = store_->load();
    access_token_ = pair.access;
    refresh_token_ = pair.refresh;
  } catch (const std::exception& e) {
    // Stores do not throw on load; should one, the program still starts signed out.
    TARN_LOG_WARN("Could not load the stored tokens: {}", e.what());
    access_token_.reset();
    refresh_token_.reset();
  }
  hold_secrets_locked();
}

void Credstore::clear_tokens() {
  std::lock_guard lock(mutex_);
  access_token_ = "";
  refresh_token_ = "";
  hold_secrets_locked();
  backoff_from_.reset();
  store_->clear();
}

nlohmann::json Credstore::decode_jwt(const std::string& token) { return decode_jwt_payload(token); }

void Credstore::hold_secrets_locked() {
  held_access_.reset(access_token_.value_or(""));
  held_refresh_.reset(refresh_token_.value_or(""));
}

// Must come before hold_secrets_locked overwrites the held pair. Each call adds two entries, and
// the oldest go first once there are more than RETIRED_SECRETS_KEPT.
void Credstore::retire_secrets_locked() {
  for (tarnlog::HeldSecret* held : {&held_access_, &held_refresh_}) {
    retired_.push_back(std::move(*held));
    *held = tarnlog::HeldSecret();
  }
  while (retired_.size() > RETIRED_SECRETS_KEPT) retired_.pop_front();
}

// Takes the token as an argument so that it can be called while mutex_ is held, as
// refresh_if_needed does. An expired token gives a negative number, a missing one 0.
std::int64_t Credstore::remaining_time_of(const std::optional<std::string>& access) const {
  if (!present(access)) return 0;
  return seconds_until(exp_seconds(decode_jwt(*access)), clock_());
}

std::int64_t Credstore::get_remaining_time() const { return remaining_time_of(access_token()); }

bool Credstore::is_expired() const { return get_remaining_time() <= 0; }

bool Credstore::in_backoff_locked() const {
  if (!backoff_from_) return false;
  const std::int64_t now = clock_();
  // A clock set back counts as the back-off being over.
  return now >= *backoff_from_ && now < *backoff_from_ + REFRESH_BACKOFF_SECONDS;
}

// A true here costs the user the sign-in, so status and body must both agree: a 401 with an HTML
// page or a 500 with JSON gives false.
bool Credstore::is_definite_refusal(int status, const std::string& body) {
  // A proxy's or a login wall's page is no word from the server on this token.
  if (status != 401 && status != 400) return false;
  const auto answer = tarnjson::read_json(body, tarnjson::SMALL_ANSWER);
  return answer && answer->is_object();
}

std::chrono::steady_clock::time_point Credstore::step_deadline() const {
  std::lock_guard lock(mutex_);
  return std::chrono::steady_clock::now() + refresh_timeout_;
}

bool Credstore::refresh_if_needed() {
  // No value: a refresh is due.
  const auto settled = [this]() -> std::optional<bool> {
    std::lock_guard lock(mutex_);
    // The refresh token is tested first: without one the answer is false even when the access
    // token has time left. The margin comes before the back-off, so an earlier failure does not
    // hold up a token that is still good for long enough.
    if (!present(refresh_token_)) return false;
    if (remaining_time_of(access_token_) >= REFRESH_MARGIN_SECONDS) return true;
    if (in_backoff_locked()) return false;
    return std::nullopt;
  };
  if (const auto answer = settled()) return *answer;
  const auto deadline = step_deadline();
  // Read before waiting for the lock. If it is 4 here and 5 afterwards, another caller's refresh
  // ended meanwhile and no second request is sent; read after the wait, it would hide that.
  const std::uint64_t seen = refresh_round_.load();
  std::unique_lock refreshing(refresh_mutex_, std::defer_lock);
  if (!refreshing.try_lock_until(deadline)) {
    TARN_LOG_ERROR("Exception during token refresh: {}", "no answer within the time-out");
    return false;
  }
  // A refresh finished while this caller waited: its outcome holds for this caller too.
  if (refresh_round_.load() != seen) return last_refresh_ok_;
  // Catches a refresh or sign-in that settled the matter between the first check and the reading
  // of refresh_round_.
  if (const auto answer = settled()) return *answer;
  return refresh_locked(deadline);
}

// Asks the server whatever the remaining time or the back-off says. Callers that queue up here may
// each send a request of their own, unlike in refresh_if_needed.
bool Credstore::refresh_access_token() {
  const auto deadline = step_deadline();
  std::unique_lock refreshing(refresh_mutex_, std::defer_lock);
  if (!refreshing.try_lock_until(deadline)) {
    TARN_LOG_ERROR("Exception during token refresh: {}", "no answer within the time-out");
    return false;
  }
  return refresh_locked(deadline);
}

// The caller holds refresh_mutex_ but not mutex_, which is taken here several times.
bool Credstore::refresh_locked(std::chrono::steady_clock::time_point deadline) {
  std::string sent_refresh;
  std::string url;
  {
    std::lock_guard lock(mutex_);
    sent_refresh = refresh_token_.value_or("");
    url = api_base_url_ + "/token/refresh/";
  }
  // What the wait for refresh_mutex_ has left: of a time-out of 10 s, 4 s of waiting leave 6 s for
  // the request. Less than a millisecond rounds to 0 and counts as run out.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  bool ok = false;
  bool refused = false;
  if (sent_refresh.empty()) {
    TARN_LOG_WARN("No refresh token to refresh the access token with.");
  } else if (!http_) {
    TARN_LOG_ERROR("Exception during token refresh: {}", "no HTTP client");
  } else if (left.count() <= 0) {
    TARN_LOG_ERROR("Exception during token refresh: {}", "no answer within the time-out");
  } else {
    const Response r = http_->send(refresh_post(url, sent_refresh, left));
    if (r.failure == services::http::Failure::too_large) {
      TARN_LOG_ERROR("Exception during token refresh: the answer was refused: {}", r.error);
    } else if (!r.answered()) {
      TARN_LOG_ERROR("Exception during token refresh: {}", r.error);
    } else if (!r.ok()) {
      TARN_LOG_ERROR("Token refresh failed: {} {}", r.status,
                     tarnjson::answer_log_text(r.body, tarnjson::SMALL_ANSWER));
      // The refresh address itself answers for the token; a page it redirected to does not.
      refused = !r.redirected && is_definite_refusal(r.status, r.body);
    } else {
      tarnjson::JsonProblem problem;
      const nlohmann::json answer =
          tarnjson::read_json(r.body, tarnjson::SMALL_ANSWER, &problem)
              .value_or(nlohmann::json(nlohmann::json::value_t::discarded));
      const auto access =
          answer.is_object() ? text_field(answer, "access") : std::optional<std::string>();
      // Comes first because an answer over a limit is discarded too and would otherwise be
      // reported as no JSON record.
      if (problem.broke_limit()) {
        TARN_LOG_ERROR("Exception during token refresh: the answer was refused: {}",
                       problem.reason);
      } else if (answer.is_discarded() || !answer.is_object()) {
        TARN_LOG_ERROR("Exception during token refresh: {}", "the answer is not a JSON record");
      } else if (!access) {
        TARN_LOG_ERROR("Token refresh answer holds no access token.");
      } else {
        // Set before the pair is stored, so a newer pair kept below or a failing store does not
        // turn the result to false.
        ok = true;
        // A rotated refresh token replaces the old one.
        const std::string refresh = text_field(answer, "refresh").value_or(sent_refresh);
        std::lock_guard lock(mutex_);
        // A sign-in while the request was out has stored a newer pair; keep that one.
        if (refresh_token_.value_or("") == sent_refresh) {
          retire_secrets_locked();
          access_token_ = access;
          refresh_token_ = refresh;
          hold_secrets_locked();
          try {
            store_->save(*access_token_, *refresh_token_);
          } catch (const std::exception& e) {
            TARN_LOG_ERROR("The refreshed tokens could not be stored: {}", e.what());
          }
        }
      }
    }
  }
  if (refused) {
    bool cleared = false;
    {
      std::lock_guard lock(mutex_);
      // A sign-in made meanwhile stored another pair: only the refused one goes.
      if (refresh_token_.value_or("") == sent_refresh) {
        TARN_LOG_INFO(" Refresh failed — logging out user.");
        access_token_ = "";
        refresh_token_ = "";
        backoff_from_.reset();
        cleared = true;
        try {
          store_->clear();
        } catch (const std::exception& e) {
          TARN_LOG_ERROR("The stored tokens could not be cleared: {}", e.what());
        }
      }
    }
    if (cleared) {
      // Called with mutex_ free again, as notify_logout locks it. The token comes from the local
      // copy because the member is now empty.
      notify_logout(sent_refresh);
      std::function<void()> tell;
      {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called without it, so the callback may read or change the
        // tokens. refresh_mutex_ is still held, so the callback must not start a refresh.
        tell = on_refused_;
      }
      if (tell) tell();
    }
  } else if (!ok && !sent_refresh.empty()) {
    TARN_LOG_WARN("Token refresh did not succeed; the tokens are kept for a later try.");
    std::lock_guard lock(mutex_);
    // The back-off belongs to the token that failed; a pair stored meanwhile starts without one.
    if (refresh_token_.value_or("") == sent_refresh) backoff_from_ = clock_();
  }
  // Set under refresh_mutex_ for the callers waiting on it. Failed rounds count too, so a waiter
  // in refresh_if_needed takes over the false instead of asking again.
  last_refresh_ok_ = ok;
  ++refresh_round_;
  return ok;
}

// The token is read before it is cleared, since the notice to the server carries it. The notice is
// sent without waiting for its answer, so a slow server does not hold up the sign-out.
void Credstore::logout() {
  std::string refresh;
  {
    std::lock_guard lock(mutex_);
    refresh = refresh_token_.value_or("");
  }
  notify_logout(refresh);
  try {
    clear_tokens();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The stored tokens could not be cleared: {}", e.what());
  }
}

void Credstore::set_on_refused(std::function<void()> on_refused) {
  std::lock_guard lock(mutex_);
  on_refused_ = std::move(on_refused);
}

// Locks mutex_, so the caller must not hold it.
void Credstore::notify_logout(const std::string& refresh) {
  if (refresh.empty() || !http_) return;
  std::string url;
  std::chrono::milliseconds timeout{};
  {
    std::lock_guard lock(mutex_);
    url = api_base_url_ + "/logout/";
    timeout = logout_timeout_;
  }
  // Runs on the HTTP layer's thread; it touches nothing of this object, which may be gone by then.
  http_->send_async(refresh_post(url, refresh, timeout), [](const Response& r) {
    if (!r.answered()) {
      TARN_LOG_ERROR("Logout notification failed: {}", r.error);
    } else if (r.ok()) {
      TARN_LOG_INFO("Server acknowledged logout.");
    } else {
      TARN_LOG_WARN("Server logout failed (status {}).", r.status);
    }
  });
}

}  // namespace credstore
