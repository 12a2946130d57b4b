// What a call of the API client must make of the server's answer, as the answer targets state it:
// the status and body the client is to see (the offline record where no answer arrives), the
// value the body must read as, and whether the body is refused unread.
#pragma once

#include <services/backendlink/api_types.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace backendlink::fuzzing {

struct Answer {
  int status = 200;
  std::string body;
  std::optional<Json> json;
  bool too_large = false;  // refused as larger than an answer may be
  // The headers the response must carry, when the target knows them.
  std::optional<services::http::Headers> headers;

  bool record() const { return json && json->is_object(); }
  bool ok_record() const { return status == 200 && record(); }
  // The member when the body is a record holding it.
  std::optional<Json> member(const char* key) const;
  // The member when it is a text.
  std::optional<std::string> text(const char* key) const;
};

// The answer a call met, known once it has sent its request (how a redirect must end depends on
// the request), asked for after the call returns.
using AnswerSeen = std::function<const Answer&()>;

// Status 0 and {"error": text}: what the client gives when no answer arrived.
Answer offline_answer(const std::string& text);

}  // namespace backendlink::fuzzing
