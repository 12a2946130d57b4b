// Where a channel connects: the websocket base derived from the API base URL, the address of each
// channel with its query, and the handshake headers. Pure functions over the values of one
// connection attempt; the managers call them afresh before every attempt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace livewire {

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// "https://host:port/api/" -> "wss://host:port": the scheme becomes wss for https and ws for
// anything else; trailing slashes and one trailing "/api" leave the path; query, fragment and
// path parameters are dropped.
std::string http_base_to_ws_base(const std::string& http_base);

// key=value pairs joined with "&", each side form-encoded: a space becomes "+", every byte other
// than ASCII letters, digits and "-_.~" becomes "%XX".
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& pairs);

// Replaces each "{table_id}" of `path_template` by `table_id` ("{{" and "}}" stand for single
// braces). Throws std::invalid_argument for any other placeholder or an unbalanced brace.
std::string expand_table_path(const std::string& path_template, const std::string& table_id);

// The presence channel's address: base, path (trimmed, a leading "/" added), then the query
// session_id, device_id, lang, ts, every key present. Throws std::invalid_argument when the path
// is empty.
std::string presence_url(const std::string& api_base_url, const std::string& ws_path,
                         const std::optional<std::string>& session_id, const std::string& device_id,
                         const std::string& language, std::int64_t unix_seconds);

// The table channel's address: base, the expanded path, then the query table_id, lang, ts.
// Throws std::invalid_argument when the path is empty or cannot be expanded.
std::string table_url(const std::string& api_base_url, const std::string& ws_path_tpl,
                      const std::string& table_id, const std::string& language,
                      std::int64_t unix_seconds);

// "Authorization: Bearer <token>" when there is a token, then "Accept-Language" when there is a
// language; nothing else.
HeaderPairs ws_headers(const std::string& access_token, const std::string& language);

}  // namespace livewire
