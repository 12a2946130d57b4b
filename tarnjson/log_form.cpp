/*
 * Turns a JSON value into one bounded log line. A recursive writer builds the text and masks
 * members by name, then a last step masks held secrets and cuts the result to the limit. A body is
 * parsed first, and one that is refused is described only by its size and the reason.
 */
#include <tarnjson/log_form.h>
#include <tarnlog/plain_text.h>
#include <tarnlog/secrets.h>
#include <tarnlog/text_form.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace tarnjson {

namespace {

using Json = nlohmann::json;

void append(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      out += "None";
      break;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "True" : "False";
      break;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<long long>());
      break;
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<unsigned long long>());
      break;
    case Json::value_t::number_float:
      tarnlog::append_float(out, v.get<double>());
      break;
    case Json::value_t::string:
      tarnlog::append_quoted(out, v.get_ref<const std::string&>());
      break;
    case Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        append(out, v[i]);
        // Stops a wide array early; the enclosing levels see the same oversized text and stop too,
        // each still closing its bracket.
        if (out.size() > LOGGED_JSON_LIMIT) break;
      }
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : v.items()) {
        if (!first) out += ", ";
        first = false;
        tarnlog::append_quoted(out, key);
        out += ": ";
        // The member's value is skipped whole, so nothing nested inside it reaches the text
        // either.
        if (is_secret_key(key)) {
          out += "'***'";
        } else {
          append(out, item);
        }
        if (out.size() > LOGGED_JSON_LIMIT) break;
      }
      out += '}';
      break;
    }
    case Json::value_t::binary:
      out += "<binary>";
      break;
    case Json::value_t::discarded:
      out += "<not JSON>";
      break;
  }
}

// Masks before cutting: a secret cut in two would no longer be recognised by the logger.
std::string bounded(std::string text) {
  text = tarnlog::mask_held_secrets(text);
  if (text.size() <= LOGGED_JSON_LIMIT) return text;
  // text[cut] is the first byte dropped. If a three-byte character fills bytes 1999 to 2001, the
  // cut moves back from 2000 to 1999, and the character goes as a whole.
  std::size_t cut = LOGGED_JSON_LIMIT;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "...";
}

}  // namespace

bool is_secret_key(const std::string& key) {
  const std::string lower = tarnlog::ascii_lower(key);
  // These match only as whole names: "code" is masked while "error_code" stays readable. The parts
  // below match anywhere, so "access_token" is caught by "token".
  constexpr std::array<std::string_view, 4> EXACT{"access", "refresh", "code", "code_verifier"};
  if (std::find(EXACT.begin(), EXACT.end(), lower) != EXACT.end()) return true;
  for (std::string_view part : {"token", "password", "secret", "authorization"}) {
    if (lower.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string json_log_text(const Json& value) {
  if (value.is_string()) return bounded(value.get<std::string>());
  std::string out;
  append(out, value);
  return bounded(std::move(out));
}

std::string answer_log_text(std::string_view body, const JsonLimits& limits) {
  JsonProblem problem;
  if (const auto value = read_json(body, limits, &problem)) return json_log_text(*value);
  // With a limit of 65536, a body of 70000 bytes gives "<70000 bytes, not read: larger than 65536
  // bytes (70000)>".
  return "<" + std::to_string(body.size()) + " bytes, " +
         (problem.broke_limit() ? "not read: " + problem.reason : std::string("not JSON")) + ">";
}

}  // namespace tarnjson
