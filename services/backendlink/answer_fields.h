// Small readers of answer records shared by the calls.
#pragma once

#include <services/backendlink/api_types.h>

#include <string>

namespace backendlink {

// A JSON true or the number 1, as a loose truth test of the server's "ok" would take it.
bool equals_true(const Json& value);

// The text member `key` of the answer, or `fallback` when it is missing, empty or not a text.
std::string text_or(const ApiResponse& r, const std::string& key, const std::string& fallback);

// The failure record of the table and leaderboard calls.
Json failure_record(const std::string& error);

}  // namespace backendlink
