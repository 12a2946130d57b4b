/*
 * Reads sign-in and registration answers whose JSON shape is not fixed, and checks the typed
 * inputs. Values without content (null, empty, false or zero) are sorted out first, and what is
 * left becomes text, either as JSON or as a flat list of message lines. A refused registration
 * falls back from field errors to the answer's message and then to a text of its own.
 */
#include <tarnwick/signin/account_answers.h>
#include <tarnwick/signin/signin_texts.h>

#include <vector>

namespace tarnwick::signin {

namespace {

using Json = nlohmann::ordered_json;

// The truth of a value as a loose test of "present and not empty" reads it.
bool has_content(const Json& v) {
  if (v.is_null() || v.is_discarded()) return false;
  if (v.is_boolean()) return v.get<bool>();
  // Numbers compare across types here, so 0.0 counts as no content just like 0.
  if (v.is_number()) return v != Json(0);
  if (v.is_string()) return !v.get<std::string>().empty();
  return !v.empty();
}

// Walks nested lists and records down to their leaves and drops the field names: {"age": ["Low."],
// "email": ["Taken."]} gives "Taken.", then "Low.". Leaves other than texts are added as JSON
// text.
void collect_messages(const Json& v, std::vector<std::string>& out) {
  if (!has_content(v)) return;
  if (v.is_string()) {
    out.push_back(v.get<std::string>());
  } else if (v.is_array()) {
    for (const auto& item : v) collect_messages(item, out);
  } else if (v.is_object()) {
    for (const char* first : {"email", "password"})
      if (const auto it = v.find(first); it != v.end()) collect_messages(*it, out);
    for (const auto& [key, item] : v.items())
      if (key != "email" && key != "password") collect_messages(item, out);
  } else {
    out.push_back(v.dump());
  }
}

}  // namespace

std::string text_member(const Json& record, const char* key) {
  // at() after contains(): g++ 12 at -O3 takes find()'s end() for a null dereference.
  if (!record.is_object() || !record.contains(key)) return {};
  const Json& value = record.at(key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool is_valid_email(const std::string& email) {
  // Searching from the last "@" makes "a.b@c" fail, as its only dot comes earlier; "a@" fails too,
  // because the search then starts at the end of the text.
  const auto at = email.rfind('@');
  return at != std::string::npos && email.find('.', at + 1) != std::string::npos;
}

std::string strip(const std::string& text) {
  const char* blanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string registration_nickname(const Json& params, const std::string& email) {
  const std::string nickname = text_member(params, "nickname");
  if (!nickname.empty() && nickname != "Player") return nickname;
  // Without an "@" the find gives npos, and the whole text becomes the nickname.
  return email.substr(0, email.find('@'));
}

// Lists and records are written out by recursion because dump() without an indent puts no space
// after commas and colons; keys and leaves go through dump(), which quotes and escapes them.
std::string spaced_ascii_json(const Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ", ";
      first = false;
      out += Json(key).dump(-1, ' ', true) + ": " + spaced_ascii_json(item);
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ", ";
      out += spaced_ascii_json(value[i]);
    }
    return out + "]";
  }
  return value.dump(-1, ' ', true);
}

std::optional<std::string> sign_in_error_text(const Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  // A missing member reads as null here and so joins the null and empty cases below.
  const Json error = answer.value("error", Json());
  if (!has_content(error)) return std::nullopt;
  if (const auto* text = error.get_ptr<const std::string*>()) return *text;
  return spaced_ascii_json(error);
}

RegistrationOutcome registration_outcome(int status, const Json& answer, bool chinese) {
  const bool success_status = status == 200 || status == 201;
  const std::string message = text_member(answer, "message");

  const Json* errors = nullptr;
  Json field_lists = Json::object();
  if (answer.is_object()) {
    // An "error" with content makes the registration a failure even under status 200 or 201.
    if (const auto it = answer.find("error"); it != answer.end() && has_content(*it)) {
      errors = &*it;
    } else if (!success_status) {
      // The message is kept out of the field lists so that it serves only as the fallback: status
      // 400 with {"message": "No.", "email": ["Taken."]} shows just "Taken.".
      for (const auto& [key, item] : answer.items())
        if (key != "message") field_lists[key] = item;
      if (has_content(field_lists)) errors = &field_lists;
    }
  }
  if (errors != nullptr) {
    std::vector<std::string> lines;
    collect_messages(*errors, lines);
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    // Reached by a record whose fields are all empty, such as {"email": []}: the record itself has
    // content but yields no line.
    if (text.empty()) text = message.empty() ? texts::REGISTRATION_FAILED.in(chinese) : message;
    return {true, text};
  }
  if (success_status) return {false, message.empty() ? texts::REGISTERED.in(chinese) : message};
  return {true, message.empty() ? "Error " + std::to_string(status) : message};
}

}  // namespace tarnwick::signin
