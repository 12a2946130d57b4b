// The game, network, interface and video parameters: the built-in record, and the server's record
// merged over it key by key, each value checked against the type of the built-in one. Read like
// every server record, into the type whose look-ups stay fast however many keys it holds.
#pragma once

#include <tarnjson/json_box.h>
#include <tarnwick/shell/gameplay_constants.h>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace tarnwick::shell {

using GameParamsRecord = nlohmann::json;

inline constexpr const char* PRODUCTION_WEB_BASE = "https://tarnwick.example";
inline constexpr const char* PRODUCTION_WS_BASE = "wss://tarnwick.example/ws";

// A new record each call; nothing can change the built-in values through it.
GameParamsRecord builtin_game_params();

// The server's record over the defaults: a key keeps its default when the server lacks it or sends
// another type (a whole number for a whole number, 120.0 counting as 120; a text for a text; a
// record for a record); keys
// the defaults do not have are taken as sent. A server value that is not a record changes nothing.
GameParamsRecord merge_game_params(const GameParamsRecord& defaults,
                                   const GameParamsRecord& server);

struct GameParams {
  GameParams();  // the built-in record

  tarnjson::JsonBox game_params;  // a GameParamsRecord
  Tunables tunables;
};

// The tunable values of a merged record: "_premium" keys before the short ones, and only
// non-negative whole numbers; a value that does not fit keeps the current one.
Tunables tunables_from(const GameParamsRecord& merged, const Tunables& current);

// The effect of one answer of the server's game-parameter request (no value: nothing changes).
GameParams with_server_game_params(const GameParams& current,
                                   const std::optional<GameParamsRecord>& server);

}  // namespace tarnwick::shell
