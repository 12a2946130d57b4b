/*
 * Takes redirect URLs apart and builds form-encoded text, with free functions that keep no state
 * between calls. split_url leaves the query escaped; parse_query first cuts it at "&" and "=" and
 * only then decodes each piece, so an escaped separator stays inside its value. form_decode gives
 * back whatever the single-text form_encode was given.
 */
#include <tarnwick/signin/url_form.h>

#include <tarnlog/plain_text.h>

#include <algorithm>

namespace tarnwick::signin {

namespace {

// Plain range checks do not depend on the locale and, unlike isalpha, accept a negative char.
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) { return is_ascii_alpha(c) || (c >= '0' && c <= '9'); }
bool is_scheme_char(char c) { return is_ascii_alnum(c) || c == '+' || c == '-' || c == '.'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<UrlParts> split_url(std::string_view url) {
  UrlParts parts;
  const auto colon = url.find(':');
  const auto first_delim = url.find_first_of("/?#");
  // The colon must come before any "/", "?" or "#". In "/path:with-colon" the slash is at 0 and
  // the colon at 5, so the colon is part of the path and there is no scheme.
  if (colon == std::string_view::npos || colon == 0 ||
      (first_delim != std::string_view::npos && first_delim < colon)) {
    return std::nullopt;
  }
  const std::string_view scheme = url.substr(0, colon);
  // front() needs a non-empty scheme, which the colon == 0 check above ensures.
  if (!is_ascii_alpha(scheme.front()) ||
      !std::all_of(scheme.begin(), scheme.end(), is_scheme_char)) {
    return std::nullopt;
  }
  parts.scheme = tarnlog::ascii_lower(scheme);

  std::string_view rest = url.substr(colon + 1);
  // The fragment goes first, so a "/" or "?" inside it is not taken for a path or query.
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const auto end = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, end);
    const bool opens = authority.find('[') != std::string_view::npos;
    const bool closes = authority.find(']') != std::string_view::npos;
    if (opens != closes) return std::nullopt;
    parts.authority = std::string(authority);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  const auto question = rest.find('?');
  parts.path = std::string(rest.substr(0, question));
  if (question != std::string_view::npos) parts.query = std::string(rest.substr(question + 1));
  return parts;
}

std::string form_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      // Both digits must lie inside the text: for "a%2" i is 1 and the size 3, so the "%" is
      // copied as it is. "%2F" gives 2 * 16 + 15 = 47, a slash.
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::map<std::string, std::string> parse_query(std::string_view query) {
  std::map<std::string, std::string> values;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    std::string value = form_decode(pair.substr(eq + 1));
    // An empty value is dropped before it can claim the name; try_emplace then leaves an earlier
    // value in place.
    if (value.empty()) continue;
    values.try_emplace(form_decode(pair.substr(0, eq)), std::move(value));
  }
  return values;
}

std::string form_encode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // A negative char would shift to a negative index into HEX. As an unsigned byte, 0xE4 gives 14
    // and 4, written "%E4".
    const auto byte = static_cast<unsigned char>(c);
    if (is_ascii_alnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
  return out;
}

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& params) {
  std::string out;
  for (const auto& [key, value] : params) {
    // Each pair adds at least "=", so out is empty only before the first one.
    if (!out.empty()) out += '&';
    out += form_encode(key) + '=' + form_encode(value);
  }
  return out;
}

}  // namespace tarnwick::signin
