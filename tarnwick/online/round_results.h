// The end of an online round for the user: the server's result, its numbers bounded, becomes the
// records update through the dashboard's level rules.
#pragma once

#include <tarnwick/online/online_table_sink.h>

#include <tarnwick/dashboard/player_levels.h>
#include <tarnwick/shell/round_state.h>

#include <cstddef>
#include <cstdint>

namespace tarnwick::online {

// The records after the round. `fallback_score` stands for a result without a score: what the
// caller read from the server's profile, or the table's own points.
dashboard::RoundAward award_online_round(const shell::PlayerRecords& records,
                                         const RoundOutcome& outcome, std::int64_t fallback_score,
                                         const dashboard::LevelParams& params,
                                         std::size_t title_count);

}  // namespace tarnwick::online
