#include <services/livewire/frame_text.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace livewire {

std::string encode_frame(const Json& record) {
  if (!record.is_object())
    throw std::invalid_argument(std::string("a frame must be a JSON object, not ") +
                                record.type_name());
  const std::string escaped = record.dump(-1, ' ', true);
  // The writer escapes DEL as well, which is ASCII and goes out as it stands. Every backslash of
  // the writer's output begins an escape, so escapes are read in pairs.
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\' || i + 1 >= escaped.size()) {
      out.push_back(escaped[i]);
      continue;
    }
    if (escaped.compare(i, 6, "\\u007f") == 0) {
      out.push_back('\x7f');
      i += 5;
    } else {
      out.append(escaped, i, 2);
      ++i;
    }
  }
  return out;
}

}  // namespace livewire
