// The API client of the game server: one blocking, thread-safe call per server operation, all
// through one request pipeline (token check, headers, one request with its time-out). A network
// failure or a missing sign-in never raises: it comes back as the offline response (status 0,
// {"error": text}), and each call reduces it to its own failure result. Never call it on the GUI
// thread; run_async (run_async.h) runs a call on a worker and hands the result back.
#pragma once

#include <services/backendlink/api_types.h>
#include <services/backendlink/avatar_image.h>
#include <services/backendlink/path_id.h>
#include <services/backendlink/token_source.h>
#include <services/http/http_client.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace backendlink {

inline constexpr std::chrono::milliseconds REQUEST_TIMEOUT{10000};

// The fields of a profile-settings update; each is sent only when it is non-empty (the login
// days whenever they have a value, 0 included).
struct ProfileSettings {
  std::optional<std::string> language{};
  std::optional<std::string> avatar{};
  std::optional<std::string> nickname{};
  std::optional<std::string> last_login_date{};
  std::optional<long long> consecutive_login_days{};
};

// The fields of a saved-game update: the id only when non-empty, the counts whenever given.
struct GameStateUpdate {
  std::optional<std::string> game_state_id{};
  std::optional<long long> load_count{};
  std::optional<long long> game_state_total_score{};
};

// The saved game's total score from the "user" record of get_game_state: the singular key the
// client writes, else the plural key older servers send; no value when neither is there.
std::optional<Json> saved_total_score(const Json& saved_game);

class Backendlink {
 public:
  Backendlink(std::string base_url, TokenSource& token_manager,
              std::shared_ptr<services::http::HttpClient> http, std::string language = "en");

  const std::string& base_url() const { return base_url_; }
  TokenSource& token_manager() const { return tokens_; }
  const std::string& language() const { return language_; }

  // The device session, sent as "X-Session-ID" and "X-Device-ID" while set and non-empty.
  std::optional<std::string> session_id() const;
  void set_session_id(std::optional<std::string> id);
  std::optional<std::string> device_id() const;
  // The "profile" records of the last successful profile or saved-game update, and of the last
  // progress update.
  std::optional<Json> profile() const;
  std::optional<Json> dataprofile() const;

  // The time-out of every request (tests shorten it).
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // The pipeline: any status comes back unchanged; no answer gives the offline response.
  ApiResponse request(const std::string& method, const std::string& endpoint,
                      RequestOptions options = {}, bool require_auth = true);
  std::string get_localized_message(const std::string& key) const;

  // The "payload" record of the game parameters; no value on any failure.
  std::optional<Json> get_game_params();
  // The server's record, or {"ok": false, "message": "", "error": "Failed to fetch leaderboard."}.
  Json get_leaderboard(int num_to_show = 20, bool is_around_me = false);

  // Account and session.
  ApiResponse login(const std::string& email, const std::string& password,
                    const std::string& language = "en",
                    const std::optional<std::string>& install_id = std::nullopt);
  // No value on success; the offline response with the failure text otherwise. The token pair
  // is cleared in every case.
  std::optional<ApiResponse> logout();
  ApiResponse register_account(const std::string& email, const std::string& password,
                               const std::optional<std::string>& nickname = std::nullopt,
                               const std::string& language = "en");
  std::optional<std::string> get_google_client_id(const PathId& platform);
  ApiResponse login_with_google_backend(
      const std::string& platform, const Json& callback_result, const std::string& language = "en",
      const std::optional<std::string>& install_id = std::nullopt);
  ApiResponse change_password(const std::string& current_password, const std::string& new_password,
                              const std::string& confirm_password);
  ApiResponse activate_session(const std::optional<std::string>& device_id = std::nullopt);

  // Profile, progress, saved game and feedback.
  std::optional<Json> get_data_profile();
  std::optional<Json> update_profile_settings(const ProfileSettings& settings);
  // Without records and without the bonus there is nothing to send: no value, and a warning.
  std::optional<Json> update_game_progress();
  std::optional<Json> update_game_progress(const Body& records_data, bool bonus_exp = false);
  std::optional<Json> update_game_progress(std::nullopt_t, bool bonus_exp);
  std::optional<Json> get_game_state();
  std::optional<Json> update_game_state(const GameStateUpdate& update);
  MessageRecord send_feedback(const std::string& language, const std::string& subject,
                              const std::string& message, const std::string& app_ver = "",
                              const std::string& platform = "");
  MessageRecord upload_avatar(const std::optional<std::string>& file_path);

  // Tables and chat: the server's record on status 200, else {"ok": false, "message": "",
  // "error": the call's text}.
  Json create_game_table();  // with no one invited
  Json create_game_table(const Json& together_list);
  Json join_game_table(const PathId& table_id);
  Json leave_game_table(const PathId& table_id);
  Json decline_game_table(const PathId& table_id);  // no host, as "Player"
  Json decline_game_table(const PathId& table_id, const Json& host_id,
                          const std::string& user_nickname = "Player");
  Json request_join_game_table(const PathId& table_id, const std::string& nickname = "Player");
  Json respond_join_request(const PathId& request_id, const std::string& decision);
  Json send_table_message(const PathId& table_id, const std::string& sender_nickname,
                          const std::string& message);

 private:
  ApiResponse offline(const std::string& key) const;
  ApiResponse send(const std::string& method, const std::string& endpoint, RequestOptions&& options,
                   bool require_auth);
  std::optional<Json> payload_call(const std::string& method, const std::string& endpoint,
                                   std::optional<Body> body, const char* key,
                                   const char* failure_log, const char* exception_log);
  std::optional<Json> progress_update(const Body* records_data, bool bonus_exp);
  std::optional<Json> profile_update(const std::string& endpoint, Body body,
                                     const char* failure_log, const char* exception_log,
                                     std::optional<tarnjson::JsonBox>& kept);
  Json table_call(const char* prefix, const PathId* id, std::optional<Body> body,
                  const char* failure_log, const char* error_text);

  const std::string base_url_;
  TokenSource& tokens_;
  std::shared_ptr<services::http::HttpClient> http_;
  const std::string language_;
  std::chrono::milliseconds timeout_ = REQUEST_TIMEOUT;

  mutable std::mutex mutex_;  // the four attributes below, replaced whole
  std::optional<std::string> session_id_;
  std::optional<std::string> device_id_;
  std::optional<tarnjson::JsonBox> profile_;
  std::optional<tarnjson::JsonBox> dataprofile_;
};

}  // namespace backendlink
