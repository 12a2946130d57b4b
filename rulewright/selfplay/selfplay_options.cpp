/*
 * Reads the command line from left to right into an Options value. The result carries options only
 * if the loop gets through all arguments; help and errors return early and leave them empty, so a
 * caller looks at help first and then at options. A flag given twice keeps its last value.
 */
#include <rulewright/selfplay/selfplay_options.h>

#include <charconv>
#include <string_view>

namespace rulewright::selfplay {

namespace {

// Accepts a text only if the number takes up all of it: "3x" stops at the x and fails. from_chars
// reports overflow through ec, and takes a minus sign only for signed types, so "-4" is no seed.
// After a failure out may still have changed, as with the 3 of "3x".
template <class T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::string usage() {
  return "usage: rulewright-selfplay [--rounds N] [--seed S] [--log-level none|info|debug] "
         "[--deck FILE] [--decision-times]\n"
         "  --decision-times  time every decision and print the slowest and the 99.9th "
         "percentile of their own processor time, and the slowest by the wall clock";
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      parsed.help = true;
      return parsed;
    }
    if (flag == "--decision-times") {
      options.decision_times = true;
      continue;
    }
    // Checked before the value is looked for, so that an unknown last argument is called unknown
    // and not short of a value.
    if (flag != "--rounds" && flag != "--seed" && flag != "--log-level" && flag != "--deck") {
      parsed.error = "unknown argument: " + flag;
      return parsed;
    }
    if (i + 1 >= args.size()) {
      parsed.error = flag + " needs a value";
      return parsed;
    }
    // Taken as it stands even if it looks like a flag: "--deck --seed" names a file called
    // "--seed".
    const std::string& value = args[++i];
    if (flag == "--rounds") {
      // rounds is signed, so "-1" parses and needs the range check.
      if (!parse_number(value, options.rounds) || options.rounds < 0) {
        parsed.error = "--rounds needs a whole number of at least 0, not " + value;
        return parsed;
      }
    } else if (flag == "--seed") {
      if (!parse_number(value, options.seed)) {
        parsed.error = "--seed needs an unsigned whole number, not " + value;
        return parsed;
      }
    } else if (flag == "--log-level") {
      if (value == "none") {
        options.log_level = LogLevel::none;
      } else if (value == "info") {
        options.log_level = LogLevel::info;
      } else if (value == "debug") {
        options.log_level = LogLevel::debug;
      } else {
        parsed.error = "--log-level is none, info or debug, not " + value;
        return parsed;
      }
    } else {
      options.deck_file = value;
    }
  }
  parsed.options = options;
  return parsed;
}

}  // namespace rulewright::selfplay
