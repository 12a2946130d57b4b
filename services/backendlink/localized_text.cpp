#include <services/backendlink/localized_text.h>

#include <array>
#include <string_view>

namespace backendlink {

namespace {

struct Translation {
  std::string_view key;
  const char* en;
  const char* zh;
};

// The trailing blanks belong to the texts.
constexpr std::array<Translation, 4> TRANSLATIONS{{
    {"auth_required", "Authentication required. ", "需要身份验证。"},
    {"connection_error", "Connection not available. ", "无法连接到服务器。"},
    {"timeout_error", "Request timed out. ", "请求超时，请稍后再试。"},
    {"unexpected_error", "An unexpected error occurred.", "发生了意外错误。"},
}};

}  // namespace

std::string get_localized_message(const std::string& key, const std::string& language) {
  for (const auto& t : TRANSLATIONS) {
    if (t.key == key) return choose_text(language, t.zh, t.en);
  }
  return {};
}

}  // namespace backendlink
