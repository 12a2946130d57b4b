/*
 * Turns the answers of the friends endpoints into plain results and keeps every standard exception
 * inside. The listings share one path: request, check for status 200, take the members out with a
 * type check. The actions share another in post_json, which accepts any 2xx. The ids of the open
 * tables are read a second time from the raw text, because the parsed record sorts its keys and
 * loses the order the server sent.
 */
#include <services/buddyline/buddyline.h>
#include <tarnlog/plain_text.h>

#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>
#include <utility>

namespace buddyline {

namespace {

using backendlink::ApiResponse;

// The same shape as the record for a plain error status, with only a message, so callers can show
// both alike.
Json exception_record(const std::exception& e) {
  return Json{{"message", std::string("Exception: ") + e.what()}};
}

// The record of a 200 listing answer.
Json& listing_record(ApiResponse& r) {
  // The two checks keep their order: the data is read only once it is known to be there. Both
  // throw, and the calling listing turns that into its failure result.
  if (!r.is_json()) throw std::runtime_error("the answer is not JSON");
  if (!r.data->is_object()) throw std::runtime_error("the answer is not a record");
  return *r.data;
}

// The member `key` of the record, moved out (a long list is not copied), when it has the
// expected type; `fallback` when it is absent.
Json member(Json& record, const char* key, const Json& fallback) {
  const auto it = record.find(key);
  if (it == record.end()) return fallback;
  // The fallback also sets the expected type. An absent member is fine, but one that is null or of
  // another type fails the whole listing.
  if (it->type() != fallback.type()) {
    throw std::runtime_error(std::string("'") + key + "' is not a " +
                             (fallback.is_array() ? "list" : "mapping"));
  }
  // The move leaves null behind in the record, so a key can be taken only once.
  return std::move(*it);
}

// Collects the member names of the top-level record's "table_available" record as the parser
// meets them, and nothing else of the text.
class TableIdsReader : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::string> ids;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    ++depth_;
    // Depth 1 is the top record and depth 2 a value directly in it. In
    // {"table_available":{"17":{"host":1}}} the second brace opens the tables, so "17" is kept,
    // and "host" at depth 3 is passed over.
    in_tables_ = in_tables_ || (tables_next_ && depth_ == 2);
    tables_next_ = false;
    return true;
  }
  bool key(string_t& name) override {
    // Set anew by each top-level name, so the flag speaks only of the value that follows directly.
    if (depth_ == 1) tables_next_ = name == "table_available";
    if (depth_ == 2 && in_tables_) ids.push_back(name);
    return true;
  }
  bool end_object() override {
    // Tested before the depth goes down, since the tables record itself closes at depth 2.
    if (depth_ == 2) in_tables_ = false;
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    // Arrays count as a level too, or the names of objects inside them would seem to be nearer the
    // top than they are.
    ++depth_;
    tables_next_ = false;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // The ids read before the error are dropped, so a broken text gives none and not a part of
    // them.
    ids.clear();
    return false;
  }

 private:
  // A plain value uses up the mark left by the key, so "table_available": 5 opens nothing.
  bool value() {
    tables_next_ = false;
    return true;
  }
  int depth_ = 0;
  bool tables_next_ = false;
  bool in_tables_ = false;
};

}  // namespace

std::vector<std::string> table_ids_in_order(const std::string& answer_text) {
  TableIdsReader reader;
  // The result can be ignored, as the reader has emptied its list when the parse fails.
  Json::sax_parse(answer_text, &reader);
  return std::move(reader.ids);
}

Json Buddyline::safe_error(const ApiResponse& resp) {
  // A JSON body is passed on as it is, whatever its type, so the record need not be an object with
  // a message.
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
    ApiResponse r = api_.request("GET", "/friends/");
    if (r.status_code != 200) return {false, safe_error(r), Json::array(), Json::object(), {}};
    // This refers to data inside the answer, which must therefore stay alive and changeable while
    // members are moved out.
    Json& record = listing_record(r);
    Json tables = member(record, "table_available", Json::object());
    std::vector<std::string> ids;
    // Taking the tables out of the record leaves the text untouched, so it can still be read here.
    // Without tables the second pass is saved.
    if (!tables.empty()) ids = table_ids_in_order(r.text);
    // If the friends member has the wrong type this throws, and the tables already taken are given
    // up: a listing is whole or failed.
    return {true, std::nullopt, member(record, "friends", Json::array()), std::move(tables),
            std::move(ids)};
  } catch (const std::exception& e) {
    return {false, exception_record(e), Json::array(), Json::object(), {}};
  }
}

RequestListing Buddyline::list_inbox(bool include_all) {
  return list_requests(std::string("/friends/inbox/") + (include_all ? "?status=all" : ""));
}

RequestListing Buddyline::list_outbox(bool include_all) {
  return list_requests(std::string("/friends/outbox/") + (include_all ? "?status=all" : ""));
}

// The caller has already put the filter into the path, so both boxes differ only in that string.
RequestListing Buddyline::list_requests(const std::string& path) {
  try {
    ApiResponse r = api_.request("GET", path);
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
    // Any 2xx passes, unlike in the listings, which want 200 exactly.
    if (r.status_code < 200 || r.status_code >= 300) return {false, safe_error(r)};
    // A success without a body (204) is still a success.
    if (r.text.empty() && r.refusal.empty()) return {true, Json::object()};
    // A success whose body was refused also has an empty text, but its refusal keeps it from
    // passing as an empty answer above. Without JSON it ends here as a failure.
    if (!r.is_json()) throw std::runtime_error("the answer is not JSON");
    return {true, r.json()};
  } catch (const std::exception& e) {
    return {false, exception_record(e)};
  }
}

ActionResult Buddyline::send_friend_request(const std::string& email, const std::string& message) {
  backendlink::Body body = {{"email", email}};
  // An empty message is left out, so the server gets the email alone and no blank text.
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

// This takes the id of the friend and not of a request, and sends it under a name of its own.
ActionResult Buddyline::unfriend(const Json& friend_user_id) {
  return post_json("/friends/unfriend/", {{"friend_user_id", friend_user_id}});
}

}  // namespace buddyline
