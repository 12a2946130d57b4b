// The server's game parameters as the shell takes them: the answer's text read as the API client
// reads every answer, then merged over the built-in record. Every built-in value keeps its kind
// (a whole number stays one, a text a text, a record a record), keys the built-in record lacks are
// taken as sent, merging the same answer again changes nothing, and the tunable values stay
// non-negative whole numbers.
#include <fuzz/fuzz_check.h>
#include <fuzz/log_to_nowhere.h>
#include <tarnjson/json_limits.h>
#include <tarnwick/shell/game_params.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

using fuzz::require;
using tarnwick::shell::GameParamsRecord;

bool same_kind(const GameParamsRecord& wanted, const GameParamsRecord& got) {
  if (wanted.is_number_integer()) return got.is_number_integer();
  if (wanted.is_number()) return got.is_number();
  return wanted.type() == got.type();
}

void check_merge(const GameParamsRecord& defaults, const GameParamsRecord& server,
                 const GameParamsRecord& merged) {
  require(merged.is_object(), "the parameters are a record");
  for (const auto& [key, value] : defaults.items()) {
    require(merged.contains(key) && same_kind(value, merged.at(key)),
            "a built-in value keeps its kind");
    if (value.is_object() && server.is_object() && server.contains(key))
      check_merge(value, server.at(key), merged.at(key));
  }
  if (!server.is_object()) {
    require(merged == defaults, "an answer that is no record changes nothing");
    return;
  }
  for (const auto& [key, value] : server.items()) {
    if (!defaults.contains(key)) require(merged.at(key) == value, "a new key is taken as sent");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<GameParamsRecord> server = tarnjson::read_json(text, tarnjson::SERVER_ANSWER);
  if (!server) return 0;

  const tarnwick::shell::GameParams before;
  const auto after = tarnwick::shell::with_server_game_params(before, server);
  const auto defaults = tarnwick::shell::builtin_game_params();
  check_merge(defaults, *server, (*after.game_params));
  require(tarnwick::shell::merge_game_params((*after.game_params), *server) == (*after.game_params),
          "merging the same answer again changes nothing");

  const auto& t = after.tunables;
  require(t.BASE_LEVEL_EXP >= 0 && t.EXP_BONUS >= 0 && t.EXP_ADDITIONAL_MAX >= 0 &&
              t.NUM_TRICKS_TO_SHOW >= 0 && t.MAX_LOAD_COUNT >= 0,
          "the tunable values are non-negative");
  require(t.num_tricks_chosen == t.NUM_TRICKS_TO_SHOW, "the chosen trick count follows the server");
  return 0;
}
