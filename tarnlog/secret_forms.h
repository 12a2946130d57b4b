// The forms a secret can take inside a log line: as typed, inside a JSON text, inside a quoted
// value of the log's own text form, and percent-encoded in a URL or a form body. The log mask
// hides every one of them, so a password with a quote or a space is masked wherever it lands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnlog {

// The distinct forms of `secret`, the raw text first.
std::vector<std::string> secret_forms(std::string_view secret);

}  // namespace tarnlog
