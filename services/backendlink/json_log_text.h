// JSON values in the one text form of log lines ({'error': 'Offline'}, True, None), with every
// secret (tokens, passwords) masked, so an answer can be logged whatever the server put in it.
#pragma once

#include <services/backendlink/api_types.h>

#include <string>

namespace backendlink {

// A discarded value (a body that is not JSON) is written as "<not JSON>".
std::string json_log_text(const Json& value);

// True for member names whose values are never logged.
bool is_secret_key(const std::string& key);

}  // namespace backendlink
