// Table membership and chat: seven POST calls that answer with the server's record on status 200
// and with a fixed failure record otherwise.
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/backendlink.h>
#include <services/backendlink/json_log_text.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <nlohmann/json.hpp>

namespace backendlink {

// Builds the path, posts and reduces the answer to a record. The prefix "/table/join/" with the
// segment "t1" gives "/table/join/t1/"; a null `id` leaves the prefix as the whole path. A `body`
// of nullopt leaves the request's json option unset, which differs from an empty object.
Json Backendlink::table_call(const char* prefix, const PathId* id, std::optional<Body> body,
                             const char* failure_log, const char* error_text) {
  std::string path = prefix;
  if (id) {
    // Checked before the id enters the path, so a refused id sends no request. The caller gets the
    // same failure record as for a server failure, and only the log tells them apart.
    const auto segment = id->segment();
    if (!segment) {
      TARN_LOG_ERROR("Refused an id that is not a plain token: {}", tarnlog::repr(id->text()));
      return failure_record(error_text);
    }
    path += *segment + "/";
  }
  RequestOptions options;
  options.json = std::move(body);
  const ApiResponse r = request("POST", path, std::move(options));
  // Both conditions count: a 201 with a record and a 200 with a list both end in the failure
  // record.
  if (r.status_code == 200 && r.data->is_object()) return *r.data;
  // A null `failure_log` silences only this line; a refused id is logged above even for a join.
  if (failure_log) TARN_LOG_ERROR("{}{}", failure_log, json_log_text(*r.data));
  return failure_record(error_text);
}

Json Backendlink::create_game_table() { return create_game_table(Json::object()); }

Json Backendlink::create_game_table(const Json& together_list) {
  // Null, a list and {} are treated alike: the body is then an empty object, without a
  // "together_list" member.
  const bool any = together_list.is_object() && !together_list.empty();
  return table_call("/table/create/", nullptr,
                    any ? Body{{"together_list", together_list}} : Body::object(),
                    "Failed to create game table: ", "Failed to create game table.");
}

Json Backendlink::join_game_table(const PathId& table_id) {
  // A refused join is the caller's to report: no log line here.
  return table_call("/table/join/", &table_id, std::nullopt, nullptr, "Failed to join game table.");
}

Json Backendlink::leave_game_table(const PathId& table_id) {
  return table_call("/table/leave/", &table_id, std::nullopt,
                    "Failed to leave game table: ", "Failed to leave game table.");
}

Json Backendlink::decline_game_table(const PathId& table_id) {
  // The nullptr becomes a JSON null, so "host_id" is still in the body, and the nickname takes its
  // declared default.
  return decline_game_table(table_id, nullptr);
}

Json Backendlink::decline_game_table(const PathId& table_id, const Json& host_id,
                                     const std::string& user_nickname) {
  return table_call("/table/decline/", &table_id,
                    Body{{"host_id", host_id}, {"user_nickname", user_nickname}},
                    "Failed to decline game table: ", "Failed to decline game table.");
}

Json Backendlink::request_join_game_table(const PathId& table_id, const std::string& nickname) {
  return table_call("/table/request-join/", &table_id, Body{{"nickname", nickname}},
                    "Failed to request join game table: ", "Failed to request join game table.");
}

// The path carries the id of the join request, not of a table; `decision` goes out as given.
Json Backendlink::respond_join_request(const PathId& request_id, const std::string& decision) {
  return table_call("/table/respond-join/", &request_id, Body{{"decision", decision}},
                    "Failed to respond to join request: ", "Failed to respond to join request.");
}

Json Backendlink::send_table_message(const PathId& table_id, const std::string& sender_nickname,
                                     const std::string& message) {
  return table_call("/table/chat/", &table_id,
                    Body{{"sender_nickname", sender_nickname}, {"message", message}},
                    "Failed to send table message: ", "Failed to send table message.");
}

}  // namespace backendlink
