// The data profile, profile settings, game progress, saved-game record and feedback.
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/avatar_value.h>
#include <services/backendlink/backendlink.h>
#include <services/backendlink/json_log_text.h>
#include <services/backendlink/localized_text.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

namespace backendlink {

namespace {

// The record under `key` of a 200 answer: an empty record when it is missing.
std::optional<Json> member_record(const Json& answer, const char* key) {
  const auto it = answer.find(key);
  if (it == answer.end()) return Json::object();
  if (it->is_null()) return std::nullopt;
  return *it;
}

bool non_empty(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

std::optional<Json> Backendlink::payload_call(const std::string& method,
                                              const std::string& endpoint, std::optional<Body> body,
                                              const char* key, const char* failure_log,
                                              const char* exception_log) {
  RequestOptions options;
  options.json = std::move(body);
  const ApiResponse r = request(method, endpoint, std::move(options));
  if (!r.is_json() || (r.status_code == 200 && !r.data->is_object())) {
    TARN_LOG_ERROR("{}{}", exception_log, "the answer is not a JSON object");
    return std::nullopt;
  }
  if (r.status_code != 200) {
    TARN_LOG_ERROR("{}{}", failure_log, json_log_text(*r.data));
    return std::nullopt;
  }
  return member_record(*r.data, key);
}

std::optional<Json> Backendlink::profile_update(const std::string& endpoint, Body body,
                                                const char* failure_log, const char* exception_log,
                                                std::optional<tarnjson::JsonBox>& kept) {
  auto result = payload_call("PATCH", endpoint, std::move(body), "profile", failure_log,
                             exception_log ? exception_log : failure_log);
  if (result) {
    std::lock_guard lock(mutex_);
    kept = result;
  }
  return result;
}

std::optional<Json> Backendlink::get_data_profile() {
  return payload_call("GET", "/dataprofile/", std::nullopt, "user",
                      "Failed to load profile: ", "Exception during get_profile: ");
}

std::optional<Json> Backendlink::update_profile_settings(const ProfileSettings& settings) {
  Body body = Body::object();
  if (non_empty(settings.language)) body["language"] = *settings.language;
  if (non_empty(settings.avatar)) {
    if (const auto avatar = avatar_for_server(*settings.avatar)) {
      body["avatar"] = *avatar;
    } else {
      TARN_LOG_WARN("The own avatar is neither a file name nor a web address; it is not sent.");
    }
  }
  if (non_empty(settings.nickname)) body["nickname"] = *settings.nickname;
  if (non_empty(settings.last_login_date)) body["last_login_date"] = *settings.last_login_date;
  if (settings.consecutive_login_days) {
    body["consecutive_login_days"] = *settings.consecutive_login_days;
  }
  return profile_update("/profile/update/", std::move(body),
                        "Failed to update profile settings: ", nullptr, profile_);
}

std::optional<Json> Backendlink::update_game_progress() { return progress_update(nullptr, false); }

std::optional<Json> Backendlink::update_game_progress(const Body& records_data, bool bonus_exp) {
  return progress_update(&records_data, bonus_exp);
}

std::optional<Json> Backendlink::update_game_progress(std::nullopt_t, bool bonus_exp) {
  return progress_update(nullptr, bonus_exp);
}

std::optional<Json> Backendlink::progress_update(const Body* records_data, bool bonus_exp) {
  if (!records_data && !bonus_exp) {
    TARN_LOG_WARN("update_game_progress called with no data to update");
    return std::nullopt;
  }
  // A copy: the caller's record never gains "bonus_exp".
  Body body = records_data && records_data->is_object() ? *records_data : Body::object();
  if (bonus_exp) body["bonus_exp"] = true;
  return profile_update("/profile/progress/", std::move(body), "Failed to update game progress: ",
                        "Exception during update_game_progress: ", dataprofile_);
}

std::optional<Json> Backendlink::get_game_state() {
  return payload_call("GET", "/profile/gamestate/", std::nullopt, "user",
                      "Failed to load game state: ", "Exception during get_game_state: ");
}

std::optional<Json> Backendlink::update_game_state(const GameStateUpdate& update) {
  Body body = Body::object();
  if (non_empty(update.game_state_id)) body["game_state_id"] = *update.game_state_id;
  if (update.load_count) body["game_state_load_count"] = *update.load_count;
  // Written singular; saved_total_score reads either form back.
  if (update.game_state_total_score) {
    body["game_state_total_score"] = *update.game_state_total_score;
  }
  return profile_update("/profile/gamestate/", std::move(body),
                        "Failed to update game state: ", nullptr, profile_);
}

MessageRecord Backendlink::send_feedback(const std::string& language, const std::string& subject,
                                         const std::string& message, const std::string& app_ver,
                                         const std::string& platform) {
  RequestOptions options;
  options.json = Body{{"language", language.empty() ? "en" : language},
                      {"subject", subject},
                      {"message", message},
                      {"app_ver", app_ver},
                      {"platform", platform}};
  const ApiResponse r = request("POST", "/feedback/", std::move(options));
  // The status is not looked at: the server's "ok" decides.
  MessageRecord out;
  if (equals_true(r.value("ok"))) {
    out.message = choose_text(language_, "感谢您的反馈!", "Thank you for your feedback! ");
  } else {
    out.error = choose_text(language_, "反馈提交失败", "Feedback submission failed. ");
  }
  return out;
}

}  // namespace backendlink
