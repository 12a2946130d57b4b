// The leaderboard as the server sends it, checked before anything of it is shown. The answer's
// "results_by_category" is a record of category name -> list of entries (or one list, an
// unnamed category); an entry is {"rank", "user_id", "nickname", "level", "avatar"}. An entry
// whose rank, nickname or level is not what a person could have is left out (and counted); an
// avatar that is not a plain picture file name shows the default avatar instead.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace leaderboard_ui {

inline constexpr long long MAX_RANK = 1000000000;
inline constexpr long long MAX_LEVEL = 1000000;
inline constexpr std::size_t MAX_NICKNAME_CHARACTERS = 100;
inline constexpr std::size_t MAX_AVATAR_NAME_BYTES = 255;
inline constexpr std::size_t MAX_CATEGORIES = 6;
inline constexpr std::size_t MAX_CATEGORY_NAME_BYTES = 40;
inline constexpr int MAX_ENTRIES = 100;

struct LeaderboardEntry {
  long long rank = 0;
  std::optional<long long> user_id;
  std::string nickname;  // line breaks and other control characters made spaces
  long long level = 0;
  std::string avatar;  // a plain file name, or "" for the default avatar
  bool operator==(const LeaderboardEntry&) const = default;
};

struct LeaderboardCategory {
  std::string name;                       // "" for an unnamed category
  std::vector<LeaderboardEntry> entries;  // by rank, at most the number to show
  bool operator==(const LeaderboardCategory&) const = default;
};

struct CheckedLeaderboard {
  std::vector<LeaderboardCategory> categories;  // only those with entries
  std::size_t entries_left_out = 0;
  std::size_t categories_left_out = 0;
  bool empty() const { return categories.empty(); }
};

// Whether the results hold anything at all (a non-empty record or list), as the dashboard
// decides between "Data is empty." and opening the panel.
bool has_results(const nlohmann::json& results_by_category);

// The entry, or no value when it cannot be shown.
std::optional<LeaderboardEntry> check_entry(const nlohmann::json& entry);

// Every category checked; entries by rank, cut to `num_to_show` (1 to MAX_ENTRIES).
CheckedLeaderboard check_leaderboard(const nlohmann::json& results_by_category, int num_to_show);

}  // namespace leaderboard_ui
