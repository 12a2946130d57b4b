// The shapes in which the API client answers: the response object (an HTTP answer of any status,
// or the offline response of status 0 that stands in when there is none), the message record of
// the feedback and avatar calls, and the options of one request.
#pragma once

#include <services/http/http_client.h>
#include <tarnjson/json_box.h>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace backendlink {

// What the server sent, as read: member look-ups are logarithmic however wide the record.
using Json = nlohmann::json;
// What the client sends: members in the order the call writes them.
using Body = nlohmann::ordered_json;

struct ApiResponse {
  ApiResponse();  // the body not JSON

  int status_code = 0;
  // The body as received; "" for the offline response and for a body refused by the reader.
  std::string text;
  services::http::Headers headers;
  tarnjson::JsonBox data;  // the body parsed as JSON, or the offline record
  // Why the body was refused unread (larger or deeper than an answer may be); "" otherwise. A
  // refused body reads as no JSON, so every call takes its failure path.
  std::string refusal;

  // The parsed body; a discarded value when the body is not JSON (test with is_json()).
  const Json& json() const { return *data; }
  bool is_json() const;
  bool ok() const { return status_code >= 200 && status_code < 300; }
  // The member `key` of a JSON object body, or null.
  Json value(const std::string& key) const;
};

// The answer of the HTTP layer as a response object (the body read once, within the limits of a
// server answer; never throwing).
ApiResponse to_api_response(const services::http::Response& response);
// Status 0 and the record {"error": message}: what a call gives when the server gave nothing.
ApiResponse make_offline_response(const std::string& message = "Offline");

// Exactly one of the two texts is non-empty.
struct MessageRecord {
  std::string message;
  std::string error;
  Json to_json() const;
};

// A multipart/form-data body with one file part.
struct MultipartFile {
  std::string field;
  std::string file_name;
  std::string content_type;
  std::string content;
};

struct RequestOptions {
  std::optional<tarnjson::OrderedJsonBox> json;  // sent as the JSON body
  std::optional<MultipartFile> file;  // sent as a multipart form
  services::http::Headers headers;    // the base of the request's headers
};

}  // namespace backendlink
