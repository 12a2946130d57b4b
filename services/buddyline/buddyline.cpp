#include <services/buddyline/buddyline.h>
#include <tarnlog/plain_text.h>

#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace buddyline {

namespace {

using backendlink::ApiResponse;

Json exception_record(const std::exception& e) {
  return Json{{"message", std::string("Exception: ") + e.what()}};
}

// The record of a 200 listing answer.
const Json& listing_record(const ApiResponse& r) {
  if (!r.is_json()) throw std::runtime_error("the answer is not JSON");
  if (!r.data->is_object()) throw std::runtime_error("the answer is not a record");
  return *r.data;
}

// The member `key` of the record when it has the expected type, `fallback` when it is absent.
Json member(const Json& record, const char* key, const Json& fallback) {
  const auto it = record.find(key);
  if (it == record.end()) return fallback;
  if (it->type() != fallback.type()) {
    throw std::runtime_error(std::string("'") + key + "' is not a " +
                             (fallback.is_array() ? "list" : "mapping"));
  }
  return *it;
}

}  // namespace

Json Buddyline::safe_error(const ApiResponse& resp) {
  if (resp.is_json()) return resp.json();
  // A JSON text must be UTF-8, or the record throws wherever it is written out; a proxy's page
  // in another encoding keeps what it can, with U+FFFD for the rest. UTF-8 is kept byte for byte
  // (Qt's conversion would drop a leading byte order mark).
  std::string text = resp.text;
  if (!tarnlog::is_utf8(text))
    text =
        QString::fromUtf8(resp.text.data(), static_cast<qsizetype>(resp.text.size())).toStdString();
  return Json{{"message", "Error " + std::to_string(resp.status_code)}, {"errors", text}};
}

FriendsListing Buddyline::list_friends() {
  try {
    const ApiResponse r = api_.request("GET", "/friends/");
    if (r.status_code != 200) return {false, safe_error(r), Json::array(), Json::object()};
    const Json& record = listing_record(r);
    return {true, std::nullopt, member(record, "friends", Json::array()),
            member(record, "table_available", Json::object())};
  } catch (const std::exception& e) {
    return {false, exception_record(e), Json::array(), Json::object()};
  }
}

RequestListing Buddyline::list_inbox(bool include_all) {
  return list_requests(std::string("/friends/inbox/") + (include_all ? "?status=all" : ""));
}

RequestListing Buddyline::list_outbox(bool include_all) {
  return list_requests(std::string("/friends/outbox/") + (include_all ? "?status=all" : ""));
}

RequestListing Buddyline::list_requests(const std::string& path) {
  try {
    const ApiResponse r = api_.request("GET", path);
    if (r.status_code != 200) return {false, safe_error(r), Json::array()};
    return {true, std::nullopt, member(listing_record(r), "requests", Json::array())};
  } catch (const std::exception& e) {
    return {false, exception_record(e), Json::array()};
  }
}

ActionResult Buddyline::post_json(const std::string& path, backendlink::Body payload) {
  try {
    backendlink::RequestOptions options;
    options.json = std::move(payload);
    const ApiResponse r = api_.request("POST", path, std::move(options));
    if (r.status_code < 200 || r.status_code >= 300) return {false, safe_error(r)};
    // A success without a body (204) is still a success.
    if (r.text.empty() && r.refusal.empty()) return {true, Json::object()};
    if (!r.is_json()) throw std::runtime_error("the answer is not JSON");
    return {true, r.json()};
  } catch (const std::exception& e) {
    return {false, exception_record(e)};
  }
}

ActionResult Buddyline::send_friend_request(const std::string& email, const std::string& message) {
  backendlink::Body body = {{"email", email}};
  if (!message.empty()) body["message"] = message;
  return post_json("/friends/request-by-email/", std::move(body));
}

ActionResult Buddyline::accept_request(const Json& request_id) {
  return post_json("/friends/accept/", {{"request_id", request_id}});
}

ActionResult Buddyline::decline_request(const Json& request_id) {
  return post_json("/friends/decline/", {{"request_id", request_id}});
}

ActionResult Buddyline::cancel_request(const Json& request_id) {
  return post_json("/friends/cancel/", {{"request_id", request_id}});
}

ActionResult Buddyline::unfriend(const Json& friend_user_id) {
  return post_json("/friends/unfriend/", {{"friend_user_id", friend_user_id}});
}

}  // namespace buddyline
