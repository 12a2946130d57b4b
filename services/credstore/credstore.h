// The token manager: the signed-in account's access and refresh tokens for the whole process. It
// loads them from the platform's token store when created, reads the access token's expiry from its
// JWT payload, asks the server for a new access token shortly before it runs out, and clears the
// pair on logout or when the server refuses it. Every operation is blocking and thread-safe.
#pragma once

#include <services/credstore/token_store.h>
#include <services/http/http_client.h>
#include <tarnlog/secrets.h>

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace credstore {

// Seconds since the Unix epoch; tests inject their own.
using Clock = std::function<std::int64_t()>;
std::int64_t system_clock_seconds();

// A refresh is sent once fewer than this many seconds are left.
inline constexpr std::int64_t REFRESH_MARGIN_SECONDS = 60;
// The whole token step of one caller: waiting for a refresh in flight and sending its own.
inline constexpr std::chrono::milliseconds REFRESH_TIMEOUT{10000};
inline constexpr std::chrono::milliseconds LOGOUT_TIMEOUT{10000};
// After a refresh that failed without a refusal (no network, a time-out, a 5xx, an unusable
// answer), the token check answers false at once for this long instead of asking again.
inline constexpr std::int64_t REFRESH_BACKOFF_SECONDS = 5;

class Credstore {
 public:
  // The store of `platform_name` (make_token_store); loads the stored pair.
  Credstore(std::string api_base_url, std::shared_ptr<services::http::HttpClient> http,
            const StoreFolders& folders, const std::string& platform_name,
            Clock clock = system_clock_seconds);
  // A given store (tests, tools); loads the stored pair.
  Credstore(std::string api_base_url, std::shared_ptr<services::http::HttpClient> http,
            std::unique_ptr<TokenStore> store, Clock clock = system_clock_seconds);
  ~Credstore();
  Credstore(const Credstore&) = delete;
  Credstore& operator=(const Credstore&) = delete;

  std::string api_base_url() const;
  void set_api_base_url(std::string url);
  // The bound of the token step and the time-out of the logout notice (REFRESH_TIMEOUT,
  // LOGOUT_TIMEOUT by default).
  void set_timeouts(std::chrono::milliseconds refresh, std::chrono::milliseconds logout);

  // The current tokens: no value when nothing was stored, "" after a clear; callers test both
  // (an empty text and no value both mean absent).
  std::optional<std::string> access_token() const;
  std::optional<std::string> refresh_token() const;
  std::optional<std::string> get_refresh_token() const { return refresh_token(); }

  // The desktop token files (set on every platform, used only on desktop).
  const std::filesystem::path& key_path() const { return key_path_; }
  const std::filesystem::path& token_file() const { return token_file_; }

  // Sets both tokens (an empty text or no value becomes "") and writes them to the store. A desktop
  // store that cannot write throws std::runtime_error; the tokens are then held in memory only.
  void save_tokens(const std::optional<std::string>& access,
                   const std::optional<std::string>& refresh);
  void load_tokens();
  // Empties both tokens, then the store (the desktop key file stays). May throw as save_tokens.
  void clear_tokens();

  // The claims of a JWT's payload, without any check of signature or claims; {} on any failure.
  static nlohmann::json decode_jwt(const std::string& token);
  // Seconds until the access token's "exp": 0 without an access token, negative once expired.
  std::int64_t get_remaining_time() const;
  bool is_expired() const;

  // True when an access token good for at least 60 more seconds (or a freshly issued one) is in
  // place afterwards. Concurrent callers wait for the one refresh in flight and share its result;
  // no caller waits longer than the refresh time-out in all. During the back-off after a failed
  // refresh it answers false without asking the server.
  bool refresh_if_needed();
  // Asks the server for a new access token. True when one was issued (a rotated refresh token is
  // stored too). Only a definite refusal of the refresh token signs the user out: a 401 or a 400
  // whose body is the server's JSON record, from the refresh address itself (not a redirect's);
  // then the refused pair is cleared (a pair stored since is kept) and the server is told without
  // waiting. Anything else keeps the pair for a later try.
  bool refresh_access_token();
  // Clears the pair whatever the server answers, and tells the server (when a refresh token was
  // held) without waiting for it.
  void logout();
  // Called, on the thread of the refresh, each time a refusal has cleared the pair: the user is
  // signed out without having asked. Empty: nobody is told.
  void set_on_refused(std::function<void()> on_refused);

  // A 401 or a 400 whose body is a JSON record: the server turned the refresh token down.
  static bool is_definite_refusal(int status, const std::string& body);

 private:
  bool refresh_locked(std::chrono::steady_clock::time_point deadline);
  // Sends the logout notice for `refresh` and returns at once; the outcome is logged.
  void notify_logout(const std::string& refresh);
  std::int64_t remaining_time_of(const std::optional<std::string>& access) const;
  bool in_backoff_locked() const;
  std::chrono::steady_clock::time_point step_deadline() const;
  // Keeps the log mask in step with the pair held; called with mutex_ held.
  void hold_secrets_locked();
  // A refresh replaces the pair: the old tokens stay masked, since a server or a proxy may still
  // quote them in a later answer. Called with mutex_ held, before the new pair is held.
  void retire_secrets_locked();

  mutable std::mutex mutex_;        // the tokens, the base URL, the back-off and the store
  std::timed_mutex refresh_mutex_;  // one refresh at a time
  // Counts finished refreshes, so a caller that waited for one takes its result instead of sending
  // another request.
  std::atomic<std::uint64_t> refresh_round_{0};
  bool last_refresh_ok_ = false;  // guarded by refresh_mutex_
  std::string api_base_url_;
  std::chrono::milliseconds refresh_timeout_ = REFRESH_TIMEOUT;  // guarded by mutex_
  std::chrono::milliseconds logout_timeout_ = LOGOUT_TIMEOUT;    // guarded by mutex_
  std::shared_ptr<services::http::HttpClient> http_;
  std::unique_ptr<TokenStore> store_;
  Clock clock_;
  std::optional<std::string> access_token_;
  std::optional<std::string> refresh_token_;
  tarnlog::HeldSecret held_access_;
  tarnlog::HeldSecret held_refresh_;
  static constexpr std::size_t RETIRED_SECRETS_KEPT = 8;  // the last four pairs
  std::deque<tarnlog::HeldSecret> retired_;               // guarded by mutex_
  std::optional<std::int64_t> backoff_from_;              // clock time of the last failed refresh
  std::function<void()> on_refused_;                      // guarded by mutex_
  std::filesystem::path key_path_;
  std::filesystem::path token_file_;
};

}  // namespace credstore
