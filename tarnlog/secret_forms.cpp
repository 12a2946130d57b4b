/*
 * Lists the spellings a secret can have in a log line, so that a plain text search can find each
 * of them. Each helper encodes the secret as one kind of writer would, and secret_forms gathers
 * the distinct results. A form has to match the writer's output byte for byte, or that spelling
 * stays unmasked.
 */
#include <tarnlog/log_text.h>
#include <tarnlog/secret_forms.h>
#include <tarnlog/text_form.h>

#include <algorithm>

namespace tarnlog {

namespace {

// %2F and %2f stand for the same byte, but the mask searches for exact text, so both cases are
// needed.
constexpr char UPPER_HEX[] = "0123456789ABCDEF";
constexpr char LOWER_HEX[] = "0123456789abcdef";

// As a JSON writer escapes a string's content.
std::string json_escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(LOWER_HEX[c >> 4]);
          out.push_back(LOWER_HEX[c & 0xf]);
        } else {
          out.push_back(ch);
        }
    }
  }
  return out;
}

// As the log's own text form quotes a text inside a container, without the quotes.
std::string repr_escaped(std::string_view text) {
  std::string quoted;
  append_quoted(quoted, text);
  // Drops the quote at each end. With them the form would match only where the secret is the whole
  // value, not where it is part of a longer text.
  return quoted.substr(1, quoted.size() - 2);
}

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Every byte outside the unreserved set as %XX; `plus_for_space` gives the form-body variant.
std::string percent_encoded(std::string_view text, const char* hex, bool plus_for_space) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // A space is not unreserved, so it falls through to the plus sign or to %20.
    if (unreserved(c)) {
      out.push_back(ch);
    } else if (plus_for_space && c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xf]);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> secret_forms(std::string_view secret) {
  std::vector<std::string> forms{std::string(secret)};
  const auto add = [&forms](std::string form) {
    // The raw secret is in the list from the start, so an encoding that leaves it unchanged adds
    // nothing.
    if (std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  };
  add(json_escaped(secret));
  add(repr_escaped(secret));
  // "p w/d" gives p%20w%2Fd and p%20w%2fd here, then p+w%2Fd and p+w%2fd from the form-body
  // variant.
  add(percent_encoded(secret, UPPER_HEX, false));
  add(percent_encoded(secret, LOWER_HEX, false));
  add(percent_encoded(secret, UPPER_HEX, true));
  add(percent_encoded(secret, LOWER_HEX, true));
  // Control characters inside a logged value reach the line escaped.
  std::string escaped(secret);
  escape_control_characters(escaped);
  add(std::move(escaped));
  return forms;
}

}  // namespace tarnlog
