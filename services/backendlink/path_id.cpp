#include <services/backendlink/path_id.h>

#include <algorithm>
#include <cctype>

namespace backendlink {

std::optional<std::string> PathId::segment() const {
  const std::string& t = text_;
  // A negative number is a plain number too.
  const std::size_t start = !t.empty() && t[0] == '-' && t.size() > 1 ? 1 : 0;
  const bool plain =
      !t.empty() && t.size() <= 128 &&
      std::all_of(t.begin() + static_cast<long>(start), t.end(),
                  [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
  if (!plain) return std::nullopt;
  return t;
}

}  // namespace backendlink
