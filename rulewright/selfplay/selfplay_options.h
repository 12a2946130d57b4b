// The command line of rulewright-selfplay: rounds, seed, log level, an optional deck file, and
// whether to time the decisions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rulewright::selfplay {

enum class LogLevel { none, info, debug };

struct Options {
  int rounds = 1;
  std::uint64_t seed = 1;
  LogLevel log_level = LogLevel::info;
  std::optional<std::string> deck_file;  // one round per line instead of shuffled decks
  bool decision_times = false;           // time every decision and print the figures
};

struct ParsedOptions {
  std::optional<Options> options;  // no value: see `error` (or `help`)
  std::string error;
  bool help = false;
};

// `args` without the program name.
ParsedOptions parse_options(const std::vector<std::string>& args);

std::string usage();

}  // namespace rulewright::selfplay
