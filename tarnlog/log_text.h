// What a log line may hold: never a secret the process holds, and no control character that could
// start a forged line or drive a terminal. Pure functions, used by the logger on every line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnlog {

// Each occurrence of each secret in `text` becomes "***". Longer secrets go first, so a secret
// that holds another is masked whole.
void mask_secrets_in(std::string& text, const std::vector<std::string>& secrets);

// Newline, CR, NUL and ESC as \n, \r, \0 and \x1b; other control characters (tab excepted) and
// DEL as \xNN. Everything else, UTF-8 included, is kept.
void escape_control_characters(std::string& text);

// True when the text holds a character that escape_control_characters changes.
bool has_control_characters(std::string_view text);

}  // namespace tarnlog
