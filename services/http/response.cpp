/*
 * Finds a response header whatever the case of its name; the first match wins, and an absent
 * header reads like an empty one.
 */
#include <services/http/http_client.h>

#include <tarnlog/plain_text.h>

#include <algorithm>

namespace services::http {

std::string Response::header(const std::string& name) const {
  const auto same = [&name](const std::pair<std::string, std::string>& h) {
    return tarnlog::equals_ignoring_case(h.first, name);
  };
  const auto it = std::find_if(headers.begin(), headers.end(), same);
  return it == headers.end() ? std::string{} : it->second;
}

}  // namespace services::http
