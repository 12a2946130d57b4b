// The friends service: the server's friends endpoints as short results that begin with a success
// flag (structured bindings unpack them like tuples), so the friends panel never handles a
// response object. No call raises or logs: an unreachable server gives the offline record, a
// refusal the server's error record, and any other failure {"message": "Exception: ..."}.
#pragma once

#include <services/backendlink/backendlink.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace buddyline {

using Json = backendlink::Json;

// (ok, error, friends, tables): friends a list of friend records, tables a mapping from table id
// to open-table record; error no value on success; the last two empty on failure. A mapping is
// read sorted by its keys: table_ids holds the tables' ids in the order the server sent them.
struct FriendsListing {
  bool ok = false;
  std::optional<Json> error;
  Json friends = Json::array();
  Json tables = Json::object();
  std::vector<std::string> table_ids;
};

// (ok, error, requests): the friend-request records.
struct RequestListing {
  bool ok = false;
  std::optional<Json> error;
  Json requests = Json::array();
};

// (ok, record): the server's answer on success, an error record on failure.
struct ActionResult {
  bool ok = false;
  Json record = Json::object();
};

// The member names of the answer's "table_available" record in the order of `answer_text`; none
// when the text is not a JSON record.
std::vector<std::string> table_ids_in_order(const std::string& answer_text);

class Buddyline {
 public:
  explicit Buddyline(backendlink::Backendlink& api_client) : api_(api_client) {}

  backendlink::Backendlink& api() const { return api_; }

  // Listings succeed on status 200 exactly.
  FriendsListing list_friends();
  RequestListing list_inbox(bool include_all = false);
  RequestListing list_outbox(bool include_all = false);

  // Actions succeed on any 2xx. Ids travel in the body, as the server sent them (number or text).
  ActionResult send_friend_request(const std::string& email, const std::string& message = "");
  ActionResult accept_request(const Json& request_id);
  ActionResult decline_request(const Json& request_id);
  ActionResult cancel_request(const Json& request_id);
  ActionResult unfriend(const Json& friend_user_id);

  // The error record of a refusal: the parsed body, else {"message": "Error <status>",
  // "errors": body text}, the text's bytes that are not UTF-8 replaced by U+FFFD.
  static Json safe_error(const backendlink::ApiResponse& resp);

 private:
  RequestListing list_requests(const std::string& path);
  ActionResult post_json(const std::string& path, backendlink::Body payload);

  backendlink::Backendlink& api_;
};

}  // namespace buddyline
