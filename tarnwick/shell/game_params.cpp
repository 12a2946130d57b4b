/*
 * Builds the parameter record and draws the integer tunables out of it. with_server_game_params
 * merges each answer over a fresh built-in record, so keys from an earlier answer do not linger.
 * The tunables are read from the merged result, which is why the merge comes first. A value found
 * in neither record, such as exp_additional_max when the server omits it, stays as the caller had
 * it.
 */
#include <tarnwick/shell/game_params.h>

#include <tarnjson/member.h>
#include <tarnjson/whole_number.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <limits>

namespace tarnwick::shell {

namespace {

using Json = GameParamsRecord;

Json video_links(const char* lang) {
  // Appended rather than a chain of +: g++ 12 reports a false -Warray-bounds in libstdc++'s
  // string concatenation here once the headers are precompiled.
  std::string base = PRODUCTION_WEB_BASE;
  base.append("/videos/").append(lang).append("/");
  Json links = Json::object();
  for (const char* key : {"demo_1", "demo_2", "demo_3", "demo_4"}) links[key] = base + key;
  links["more"] = base;
  return links;
}

// The value to keep for a default of the same kind, or no value when the kinds differ.
std::optional<Json> same_kind(const Json& wanted, const Json& given) {
  // The converted number is returned instead of the given value, so the slot stays an integer and
  // a later merge still finds that kind.
  if (wanted.is_number_integer()) {
    if (const auto v = tarnjson::whole_number(given)) return Json(*v);
    return std::nullopt;
  }
  // The JSON library has separate types for signed, unsigned and floating numbers, so comparing
  // type() alone would refuse a 3 sent for a default of 2.5.
  if (wanted.is_number() ? given.is_number() : wanted.type() == given.type()) return given;
  return std::nullopt;
}

std::optional<int> count(const Json& section, const char* key) {
  const auto it = section.find(key);
  if (it == section.end()) return std::nullopt;
  // The range check is what lets the cast below narrow to int without losing the value; a negative
  // or larger number gives no value.
  const auto v = tarnjson::whole_number_in(*it, 0, std::numeric_limits<int>::max());
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// An unfit premium value falls through to the short key: with a premium of -1 and a plain value of
// 20 the result is 20, while a premium of 30 gives 30.
int pick(const Json& section, const std::string& key, int current) {
  if (auto premium = count(section, (key + "_premium").c_str())) return *premium;
  return count(section, key.c_str()).value_or(current);
}

}  // namespace

Json builtin_game_params() {
  Json p = Json::object();
  p["game"] = {{"max_rooms", 200},         {"reconnect_grace_seconds", 90}, {"max_load_count", 6},
               {"num_tricks_to_show", 20}, {"base_level_exp", 200},         {"exp_bonus", 200}};
  p["network"] = {{"web_base", PRODUCTION_WEB_BASE}, {"ws_base", PRODUCTION_WS_BASE}};
  p["ui"] = {{"banner_text_en", "Welcome to Tarnwick v1.0!"},
             {"banner_text_zh", "欢迎使用岚钩 v1.0！"},
             {"num_leaderboard_entries", 20}};
  p["video"] = {{"chn", video_links("chn")}, {"eng", video_links("eng")}};
  return p;
}

Json merge_game_params(const Json& defaults, const Json& server) {
  if (!server.is_object()) return defaults;
  Json merged = defaults;
  for (const auto& [key, value] : server.items()) {
    Json* const slot = tarnjson::member(merged, key);
    if (!slot) {
      merged[key] = value;
    } else if (slot->is_object()) {
      if (value.is_object())
        *slot = merge_game_params(*slot, value);
      else
        TARN_LOG_WARN("Game parameter '{}' is not a record; keeping the default.", key);
    } else if (auto kept = same_kind(*slot, value)) {
      *slot = std::move(*kept);
    } else {
      TARN_LOG_WARN("Game parameter '{}' has the wrong type; keeping the default.", key);
    }
  }
  return merged;
}

Tunables tunables_from(const Json& merged, const Tunables& current) {
  Tunables t = current;
  const auto it = merged.find("game");
  // Without a "game" record the current tunables come back unchanged.
  if (it == merged.end() || !it->is_object()) return t;
  const Json& game = *it;
  t.EXP_ADDITIONAL_MAX = count(game, "exp_additional_max").value_or(t.EXP_ADDITIONAL_MAX);
  t.NUM_TRICKS_TO_SHOW = pick(game, "num_tricks_to_show", t.NUM_TRICKS_TO_SHOW);
  t.EXP_BONUS = pick(game, "exp_bonus", t.EXP_BONUS);
  t.MAX_LOAD_COUNT = pick(game, "max_load_count", t.MAX_LOAD_COUNT);
  // Set after NUM_TRICKS_TO_SHOW is settled, and replaces whatever count was chosen before.
  t.num_tricks_chosen = t.NUM_TRICKS_TO_SHOW;
  t.BASE_LEVEL_EXP = count(game, "base_level_exp").value_or(200);
  return t;
}

GameParams::GameParams() : game_params(builtin_game_params()) {}

GameParams with_server_game_params(const GameParams& current,
                                   const std::optional<GameParamsRecord>& server) {
  if (!server) return current;
  GameParams next;
  next.game_params = merge_game_params(builtin_game_params(), *server);
  next.tunables = tunables_from(*next.game_params, current.tunables);
  return next;
}

}  // namespace tarnwick::shell
