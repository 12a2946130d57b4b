// The checks of the sign-in popup's inputs and what its message line makes of the server's
// answers to a sign-in and a registration. Pure functions; the popup shows their texts as plain
// text, never as markup.
#pragma once

#include <tarnlog/plain_text.h>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace tarnwick::signin {

inline constexpr std::size_t MIN_PASSWORD_LENGTH = 6;

// The text member `key` of a record; "" when it is missing or not a text.
std::string text_member(const nlohmann::ordered_json& record, const char* key);

// A "@", and a "." somewhere after the last "@".
bool is_valid_email(const std::string& email);

// White space removed at both ends (blanks, tabs, line breaks).
using tarnlog::strip;

// The settings' nickname, unless it is missing, empty or "Player": then the part of the e-mail
// address before its first "@".
std::string registration_nickname(const nlohmann::ordered_json& params, const std::string& email);

// A JSON value as text with ", " and ": " between members and every non-ASCII character as a
// \u escape: {"email": ["Bad address."]}.
std::string spaced_ascii_json(const nlohmann::ordered_json& value);

// The sign-in answer's "error": a text as it stands, anything else as its JSON text; no value
// when it is missing, null or empty.
std::optional<std::string> sign_in_error_text(const nlohmann::ordered_json& answer);

struct RegistrationOutcome {
  bool failed = false;
  std::string text;  // for the message line
};

// Every field error of a refused registration, one per line, e-mail and password messages first.
// The errors come from the answer's "error" (a text, a list, or a record of fields), or, for a
// refusal without one, from the answer's own field lists. A refusal with no readable text, or an
// answer that is not a record, still says that it failed; a success without a message says so.
RegistrationOutcome registration_outcome(int status, const nlohmann::ordered_json& answer,
                                         bool chinese);

}  // namespace tarnwick::signin
