/*
 * Rewrites log text in place, turning given secrets into asterisks and control characters into
 * visible escapes.
 */
#include <tarnlog/log_text.h>

#include <algorithm>

namespace tarnlog {

namespace {

// Takes an unsigned char because a plain char may be signed: UTF-8 bytes from 0x80 up would then
// be negative and count as control characters.
bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

}  // namespace

void mask_secrets_in(std::string& text, const std::vector<std::string>& secrets) {
  // Holds pointers into `secrets`, which must stay unchanged meanwhile. Empty texts are left out:
  // they match at every position, so the loop below would insert asterisks without end.
  std::vector<const std::string*> longest_first;
  for (const auto& s : secrets)
    if (!s.empty()) longest_first.push_back(&s);
  std::stable_sort(
      longest_first.begin(), longest_first.end(),
      [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  for (const std::string* secret : longest_first) {
    // The search resumes after the three asterisks just written, so a secret such as "*" is not
    // found again in its own mask.
    for (auto at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3)) {
      text.replace(at, secret->size(), "***");
    }
  }
}

bool has_control_characters(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return is_control(static_cast<unsigned char>(c)); });
}

void escape_control_characters(std::string& text) {
  if (!has_control_characters(text)) return;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!is_control(c)) {
      out.push_back(ch);
    } else if (c == '\n') {
      out.append("\\n");
    } else if (c == '\r') {
      out.append("\\r");
    } else if (c == 0) {
      out.append("\\0");
    } else {
      out.append("\\x");
      // High half first: ESC, 0x1b, gives digits 1 and b.
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 0xf]);
    }
  }
  text = std::move(out);
}

}  // namespace tarnlog
