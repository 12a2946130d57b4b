// The API client's own failure texts in its two languages.
#pragma once

#include <string>

namespace backendlink {

// "zh-hans" gives the Chinese text, any other language the English one; an unknown key gives "".
std::string get_localized_message(const std::string& key, const std::string& language);

// A text pair chosen by the client's language the same way.
inline const char* choose_text(const std::string& language, const char* zh, const char* en) {
  return language == "zh-hans" ? zh : en;
}

}  // namespace backendlink
