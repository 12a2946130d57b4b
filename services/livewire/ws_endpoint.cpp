/*
 * Builds websocket addresses and handshake headers from the arguments alone. Both address builders
 * work alike: the API base becomes a websocket base without a trailing slash, the route is trimmed
 * and given a leading slash, and the form-encoded query follows. A table route first has its
 * placeholder filled in. A malformed template or an empty route throws std::invalid_argument, so
 * no address is returned for it.
 */
#include <services/livewire/text_trim.h>
#include <services/livewire/ws_endpoint.h>

#include <algorithm>
#include <stdexcept>

namespace livewire {

namespace {

// ASCII only, whatever the process's locale says.
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) { return is_ascii_alpha(c) || (c >= '0' && c <= '9'); }

bool is_scheme_char(char c) { return is_ascii_alnum(c) || c == '+' || c == '-' || c == '.'; }

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void drop_trailing_slashes(std::string& path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
}

std::string channel_base(const std::string& api_base_url) {
  std::string base = http_base_to_ws_base(api_base_url);
  drop_trailing_slashes(base);
  return base;
}

// Trimmed, with a leading "/"; `empty_message` when nothing is left.
std::string route_path(const std::string& path, const char* empty_message) {
  std::string route(trim_white_space(path));
  if (route.empty()) throw std::invalid_argument(empty_message);
  if (route.front() != '/') route.insert(route.begin(), '/');
  return route;
}

}  // namespace

std::string http_base_to_ws_base(const std::string& http_base) {
  std::string rest = http_base;
  std::string scheme;
  // The text before the first colon must look like a scheme. In "//host:8000" it starts with a
  // slash, so the scheme stays empty and the result uses ws.
  if (const auto colon = rest.find(':');
      colon != std::string::npos && colon > 0 && is_ascii_alpha(rest[0]) &&
      std::all_of(rest.begin(), rest.begin() + colon, is_scheme_char)) {
    scheme = lower(rest.substr(0, colon));
    rest.erase(0, colon + 1);
  }
  std::string netloc;
  if (rest.rfind("//", 0) == 0) {
    const auto end = rest.find_first_of("/?#", 2);
    netloc = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    rest.erase(0, end == std::string::npos ? rest.size() : end);
  }
  std::string path = rest.substr(0, rest.find_first_of("?#"));
  // Path parameters belong to the last segment only.
  if (const auto semi = path.find(';', path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
      semi != std::string::npos)
    path.erase(semi);
  // Slashes go before the "/api" test so that "/api/" matches, and again after it because
  // "/v1//api" leaves "/v1/".
  drop_trailing_slashes(path);
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, "/api") == 0)
    path.erase(path.size() - 4);
  drop_trailing_slashes(path);
  return std::string(scheme == "https" ? "wss" : "ws") + "://" + netloc + path;
}

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& pairs) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  auto encode = [](const std::string& s, std::string& out) {
    for (const char ch : s) {
      // Unsigned, since a plain char may be negative from 0x80 up and its shifted value would then
      // index outside HEX. The two bytes C3 A9 become "%C3%A9".
      const auto c = static_cast<unsigned char>(ch);
      if (is_ascii_alnum(ch) || c == '-' || c == '_' || c == '.' || c == '~') {
        out.push_back(ch);
      } else if (c == ' ') {
        out.push_back('+');
      } else {
        out.push_back('%');
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 0x0F]);
      }
    }
  };
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Each pair writes at least its "=", so out is empty only before the first pair.
    if (!out.empty()) out.push_back('&');
    encode(key, out);
    out.push_back('=');
    encode(value, out);
  }
  return out;
}

// One pass from left to right: "/ws/{{a}}/{table_id}/" with the id "7" gives "/ws/{a}/7/".
std::string expand_table_path(const std::string& path_template, const std::string& table_id) {
  static const std::string NAME = "table_id";
  std::string out;
  for (std::size_t i = 0; i < path_template.size(); ++i) {
    const char c = path_template[i];
    const bool doubled = i + 1 < path_template.size() && path_template[i + 1] == c;
    if (c == '}') {
      if (!doubled) throw std::invalid_argument("Single '}' encountered in format string");
      out.push_back('}');
      ++i;
    } else if (c != '{') {
      out.push_back(c);
    } else if (doubled) {
      out.push_back('{');
      ++i;
    } else {
      const auto close = path_template.find('}', i + 1);
      if (close == std::string::npos)
        throw std::invalid_argument("Single '{' encountered in format string");
      // The name is empty for "{}", which is refused like any other unknown name.
      const std::string name = path_template.substr(i + 1, close - i - 1);
      if (name != NAME) throw std::invalid_argument("unknown placeholder '{" + name + "}'");
      // The id is appended and not scanned again, so braces inside it stay as they are.
      out += table_id;
      // The loop's own ++i then steps past the closing brace.
      i = close;
    }
  }
  return out;
}

std::string presence_url(const std::string& api_base_url, const std::string& ws_path,
                         const std::optional<std::string>& session_id, const std::string& device_id,
                         const std::string& language, std::int64_t unix_seconds) {
  const std::string base = channel_base(api_base_url);
  const std::string path =
      route_path(ws_path, "PresenceWS ws_path is empty. Expected something like '/ws/presence/'");
  // The base ends without a slash and the path brings its own. A missing session id is sent as
  // "session_id=", just like an empty one.
  return base + path + "?" +
         form_encode({{"session_id", session_id.value_or("")},
                      {"device_id", device_id},
                      {"lang", language},
                      {"ts", std::to_string(unix_seconds)}});
}

std::string table_url(const std::string& api_base_url, const std::string& ws_path_tpl,
                      const std::string& table_id, const std::string& language,
                      std::int64_t unix_seconds) {
  const std::string base = channel_base(api_base_url);
  // Expansion comes before the trim and the empty check, so the template "{table_id}" with an
  // empty id is refused as an empty path.
  const std::string path =
      route_path(expand_table_path(ws_path_tpl, table_id),
                 "GameTableWS ws_path_tpl is empty. Expected like '/ws/gametable/{table_id}/'");
  return base + path + "?" +
         form_encode(
             {{"table_id", table_id}, {"lang", language}, {"ts", std::to_string(unix_seconds)}});
}

HeaderPairs ws_headers(const std::string& access_token, const std::string& language) {
  HeaderPairs headers;
  if (!access_token.empty()) headers.emplace_back("Authorization", "Bearer " + access_token);
  if (!language.empty()) headers.emplace_back("Accept-Language", language);
  return headers;
}

}  // namespace livewire
