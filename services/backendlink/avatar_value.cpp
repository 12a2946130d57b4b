/*
 * Web addresses pass through whole; anything else is cut to its last path component and then
 * checked.
 */
#include <services/backendlink/avatar_value.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace backendlink {

namespace {

bool starts_with_lower(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) {
    return p == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  });
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

std::optional<std::string> avatar_for_server(const std::string& avatar) {
  if (starts_with_lower(avatar, "https://") || starts_with_lower(avatar, "http://")) return avatar;
  // Cuts at either kind of slash on every platform: "C:\pics\me.png" gives "me.png", "pics/"
  // leaves an empty name and so no value, and "C:me.png" is rejected for its colon.
  std::string name = avatar.substr(
      avatar.find_last_of("/\\") == std::string::npos ? 0 : avatar.find_last_of("/\\") + 1);
  if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos ||
      std::any_of(name.begin(), name.end(),
                  [](char c) { return is_control(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  return name;
}

}  // namespace backendlink
