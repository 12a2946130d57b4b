// The URL pieces of a provider sign-in: splitting a URL by the generic syntax, reading a query
// the way a redirect is read (first value of each parameter, empty values dropped) and
// form-encoding parameters in their order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::signin {

struct UrlParts {
  std::string scheme;                    // in lower case
  std::optional<std::string> authority;  // as written; no value without "//"
  std::string path;
  std::string query;  // without "?"
};

// No value when the URL has no valid scheme or its authority holds an unbalanced bracket.
std::optional<UrlParts> split_url(std::string_view url);

// "+" becomes a blank and %XX escapes are decoded (a malformed escape stays as written).
std::string form_decode(std::string_view text);

// The first non-empty value of each parameter of a query.
std::map<std::string, std::string> parse_query(std::string_view query);

// Letters, digits and "-", "_", ".", "~" stay; a blank becomes "+"; every other byte is %XX.
std::string form_encode(std::string_view text);
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace tarnwick::signin
