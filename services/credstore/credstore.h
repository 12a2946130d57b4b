// The token manager: the signed-in account's access and refresh tokens for the whole process. It
// loads them from the platform's token store when created, reads the access token's expiry from its
// JWT payload, asks the server for a new access token shortly before it runs out, and clears the
// pair on logout or when the server refuses it. Every operation is blocking and thread-safe.
#pragma once

#include <services/credstore/token_store.h>
#include <services/http/http_client.h>
#include <tarnlog/secrets.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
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
inline constexpr std::chrono::milliseconds REFRESH_TIMEOUT{10000};
inline constexpr std::chrono::milliseconds LOGOUT_TIMEOUT{10000};

class Credstore {
 public:
  // The store of the running platform (make_token_store); loads the stored pair.
  Credstore(std::string api_base_url, std::shared_ptr<services::http::HttpClient> http,
            const StoreFolders& folders, Clock clock = system_clock_seconds);
  // A given store (tests, tools); loads the stored pair.
  Credstore(std::string api_base_url, std::shared_ptr<services::http::HttpClient> http,
            std::unique_ptr<TokenStore> store, Clock clock = system_clock_seconds);
  ~Credstore();
  Credstore(const Credstore&) = delete;
  Credstore& operator=(const Credstore&) = delete;

  std::string api_base_url() const;
  void set_api_base_url(std::string url);
  // The time-outs of the refresh and logout requests (REFRESH_TIMEOUT, LOGOUT_TIMEOUT by default).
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
  // place afterwards. Concurrent callers wait for the one refresh in flight and share its result.
  bool refresh_if_needed();
  // Asks the server for a new access token. True when one was issued (a rotated refresh token is
  // stored too). Only a refusal (a 4xx answer other than 408 and 429) signs the user out; no
  // network, a time-out, a 5xx or an unusable answer keep the pair for a later try.
  bool refresh_access_token();
  // Tells the server (when a refresh token is held), then clears the pair whatever it answered.
  void logout();

 private:
  bool refresh_locked();
  void logout_locked();
  std::int64_t remaining_time_of(const std::optional<std::string>& access) const;
  // Keeps the log mask in step with the pair held; called with mutex_ held.
  void hold_secrets_locked();

  mutable std::mutex mutex_;  // the tokens, the base URL and the store
  std::mutex refresh_mutex_;  // one refresh or logout request at a time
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
  std::filesystem::path key_path_;
  std::filesystem::path token_file_;
};

}  // namespace credstore
