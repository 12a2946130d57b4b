/*
 * Runs every call through request(), which wraps send() and turns exceptions into the offline
 * response. send() checks the sign-in, builds headers and body, makes one blocking HTTP call and
 * maps its failure kind to a response. The calls further down then reduce that response to their
 * own result. The mutex guards only the session, device and profile fields, and is not held while
 * the network is in use.
 */
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/backendlink.h>
#include <services/backendlink/json_log_text.h>
#include <services/backendlink/localized_text.h>
#include <services/backendlink/multipart_form.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>
#include <tarnlog/plain_text.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace backendlink {

namespace {

using services::http::Failure;
using services::http::Headers;

// Replaces the entry of the same name in place, or appends one.
void set_header(Headers& headers, const std::string& name, const std::string& value) {
  // The first match takes the new value and later matches are erased, so the header ends up in the
  // list once. erase() returns the next position, which is why that branch does not advance the
  // iterator.
  bool done = false;
  for (auto it = headers.begin(); it != headers.end();) {
    if (!tarnlog::equals_ignoring_case(it->first, name)) {
      ++it;
    } else if (!done) {
      it->second = value;
      done = true;
      ++it;
    } else {
      it = headers.erase(it);
    }
  }
  if (!done) headers.emplace_back(name, value);
}

bool has_header(const Headers& headers, const std::string& name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return tarnlog::equals_ignoring_case(h.first, name); });
}

}  // namespace

std::optional<Json> saved_total_score(const Json& saved_game) {
  if (!saved_game.is_object()) return std::nullopt;
  for (const char* key : {"game_state_total_score", "game_state_total_scores"}) {
    // A null under the singular key counts as missing, so the plural key is tried next. A score of
    // 0 is not null and is returned.
    if (const auto it = saved_game.find(key); it != saved_game.end() && !it->is_null()) return *it;
  }
  return std::nullopt;
}

// The token source is held by reference, so it must outlive this object; the HTTP client is
// shared.
Backendlink::Backendlink(std::string base_url, TokenSource& token_manager,
                         std::shared_ptr<services::http::HttpClient> http, std::string language)
    : base_url_(std::move(base_url)),
      tokens_(token_manager),
      http_(std::move(http)),
      language_(std::move(language)) {}

std::optional<std::string> Backendlink::session_id() const {
  std::lock_guard lock(mutex_);
  return session_id_;
}

void Backendlink::set_session_id(std::optional<std::string> id) {
  std::lock_guard lock(mutex_);
  session_id_ = std::move(id);
}

std::optional<std::string> Backendlink::device_id() const {
  std::lock_guard lock(mutex_);
  return device_id_;
}

std::optional<Json> Backendlink::profile() const {
  std::lock_guard lock(mutex_);
  if (!profile_) return std::nullopt;
  // The first star opens the optional, the second the box. The record is copied while the lock is
  // held, so the caller's copy is unaffected by a later update.
  return **profile_;
}

std::optional<Json> Backendlink::dataprofile() const {
  std::lock_guard lock(mutex_);
  if (!dataprofile_) return std::nullopt;
  return **dataprofile_;
}

std::string Backendlink::get_localized_message(const std::string& key) const {
  // The namespace prefix is needed: the member of the same name would otherwise hide the free
  // function.
  return backendlink::get_localized_message(key, language_);
}

ApiResponse Backendlink::offline(const std::string& key) const {
  return make_offline_response(get_localized_message(key));
}

ApiResponse Backendlink::request(const std::string& method, const std::string& endpoint,
                                 RequestOptions options, bool require_auth) {
  try {
    return send(method, endpoint, std::move(options), require_auth);
  } catch (const std::exception& e) {
    // The token manager's store may throw; the caller still gets a response object.
    TARN_LOG_ERROR("Unexpected error: {}", e.what());
    return offline("unexpected_error");
  }
}

ApiResponse Backendlink::send(const std::string& method, const std::string& endpoint,
                              RequestOptions&& options, bool require_auth) {
  // Ends before any network use when there is no usable sign-in; the caller sees status 0 with the
  // "auth_required" text.
  if (require_auth && !tokens_.refresh_if_needed()) return offline("auth_required");

  Headers headers = std::move(options.headers);
  if (require_auth) {
    // With an empty token the request still goes out, just without this header.
    if (const std::string access = tokens_.access_token(); !access.empty()) {
      set_header(headers, "Authorization", "Bearer " + access);
    }
  }
  set_header(headers, "Accept-Language", language_);
  {
    // Held only while the ids are copied into the headers. Keeping it during the HTTP call would
    // make other threads wait for up to the whole time-out.
    std::lock_guard lock(mutex_);
    if (session_id_ && !session_id_->empty()) set_header(headers, "X-Session-ID", *session_id_);
    if (device_id_ && !device_id_->empty()) set_header(headers, "X-Device-ID", *device_id_);
  }

  services::http::Request req;
  req.method = method;
  req.url = base_url_ + endpoint;
  req.timeout = timeout_;
  // The reader refuses a longer answer anyway; the cap stops reading it while it streams.
  req.max_body_bytes = tarnjson::SERVER_ANSWER.max_bytes;
  // A file wins when both file and json are set. In either case a Content-Type given by the caller
  // is kept.
  if (options.file) {
    MultipartBody form = build_multipart(*options.file);
    if (!has_header(headers, "Content-Type"))
      headers.emplace_back("Content-Type", form.content_type);
    req.body = std::move(form.body);
  } else if (options.json) {
    if (!has_header(headers, "Content-Type"))
      headers.emplace_back("Content-Type", "application/json");
    // dump() throws on text that is not valid UTF-8; request() catches that and answers
    // "unexpected_error" without sending anything.
    req.body = (*options.json)->dump();
  }
  req.headers = std::move(headers);

  // Asked once more whatever require_auth is; its answer does not change this request.
  tokens_.refresh_if_needed();
  const services::http::Response answer = http_->send(req);
  switch (answer.failure) {
    case Failure::none: {
      // Any HTTP status, 404 or 500 included, comes back as the server gave it. A refused body is
      // logged, but the response still carries its status.
      ApiResponse r = to_api_response(answer);
      if (!r.refusal.empty()) {
        TARN_LOG_ERROR("Refused the answer to {} {}: {}", method, endpoint, r.refusal);
      }
      return r;
    }
    case Failure::network:
      TARN_LOG_ERROR("Connection error: Server is not reachable.");
      return offline("connection_error");
    case Failure::timeout:
      TARN_LOG_ERROR("Request timed out.");
      return offline("timeout_error");
    case Failure::too_large: {
      // Unlike the offline response this has no {"error": text} record: status 0, data discarded
      // and the reason in refusal.
      ApiResponse r;
      r.refusal = "larger than " + std::to_string(tarnjson::SERVER_ANSWER.max_bytes) + " bytes";
      TARN_LOG_ERROR("Refused the answer to {} {}: {}", method, endpoint, r.refusal);
      return r;
    }
    case Failure::tls:
    case Failure::bad_request:
    case Failure::stopped:
      break;
  }
  TARN_LOG_ERROR("Unexpected error: {}", answer.error);
  return offline("unexpected_error");
}

std::optional<Json> Backendlink::get_game_params() {
  const ApiResponse r = request("GET", "/gameparams/");
  // Stops bodies that are not JSON, whatever the status. The offline response is JSON with status
  // 0, so it gets past this and is caught by the status test below. After both tests data is
  // surely a record, which find() relies on.
  if (!r.is_json() || (r.status_code == 200 && !r.data->is_object())) {
    TARN_LOG_ERROR("Exception during get_game_parameters: {}", "the answer is not a JSON object");
    return std::nullopt;
  }
  if (r.status_code != 200) {
    TARN_LOG_ERROR("Failed to load game parameters: {}", json_log_text(*r.data));
    return std::nullopt;
  }
  const auto it = r.data->find("payload");
  // A missing "payload" counts as success with no parameters, while a null or any other non-record
  // value is a failure.
  if (it == r.data->end()) return Json::object();
  if (!it->is_object()) {
    TARN_LOG_ERROR("Exception during get_game_parameters: {}", "'payload' is not a record");
    return std::nullopt;
  }
  return *it;
}

Json Backendlink::get_leaderboard(int num_to_show, bool is_around_me) {
  // For example, 20 and true give "/leaderboard/aroundme/?num_to_show=20".
  const std::string endpoint =
      std::string(is_around_me ? "/leaderboard/aroundme/" : "/leaderboard/") +
      "?num_to_show=" + std::to_string(num_to_show);
  const ApiResponse r = request("GET", endpoint);
  // Both tests are needed: the offline response is a record without status 200, and a proxy's page
  // can have status 200 without being a record.
  if (r.status_code == 200 && r.data->is_object()) return *r.data;
  TARN_LOG_ERROR("Failed to fetch leaderboard: {}", json_log_text(*r.data));
  return failure_record("Failed to fetch leaderboard.");
}

}  // namespace backendlink
