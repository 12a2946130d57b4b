// What the dashboard shows and decides, apart from its widgets: the profile values it takes, the
// records lines, the leaderboard size, the deletion reasons, the feedback defaults, the checks of
// the password form and the reading of the server's answers. Pure functions.
#pragma once

#include <services/backendlink/api_types.h>
#include <tarnwick/dashboard/dashboard_texts.h>
#include <tarnwick/shell/round_state.h>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::dashboard {

// The built-in number of leaderboard entries, kept when the game parameters have no usable one.
inline constexpr int DEFAULT_LEADERBOARD_ENTRIES = 20;
inline constexpr int MAX_LEADERBOARD_ENTRIES = 100;

struct DashboardProfile {
  std::optional<std::string> user_email;
  std::optional<long long> my_user_id;
  bool has_usable_password_flag = true;
  std::string nick_name = "Player ";
};

// The values the dashboard takes from the server's profile; a missing or mistyped key keeps its
// default.
DashboardProfile read_profile(const nlohmann::json& profile);

// "pass" for an account with a usable password, else "oauth".
std::string login_method_for(bool has_usable_password_flag);

// The six records lines of the Game Stats tab, in order.
std::vector<std::string> records_lines(const shell::PlayerRecords& records,
                                       const std::vector<std::string>& titles, bool chinese);
// The lines joined by line breaks, none at either end.
std::string stats_text(const std::vector<std::string>& lines);

// "num_leaderboard_entries" of the "ui" section; the built-in 20 when the section or the value is
// missing or is not a whole number from 1 on; never more than MAX_LEADERBOARD_ENTRIES.
int leaderboard_size(const nlohmann::json& game_params);

// The reasons of an account deletion: label (in the dashboard's language) and the code sent.
struct DeleteReason {
  TwoLanguageText label;
  const char* code;
};
const std::vector<DeleteReason>& delete_reasons();
// The code of a label shown; "no_reason" for any other text.
std::string reason_code_for(const std::string& label, bool chinese);

// The feedback popup's first subject.
std::string feedback_subject(const std::string& my_nickname, bool chinese);
// White space off both ends (spaces, tabs, line breaks).
std::string strip(const std::string& text);

// The first failing check of the password form, in the order signed out, empty, mismatch; the
// entries are compared once stripped.
std::optional<TwoLanguageText> password_form_error(bool signed_in, const std::string& current,
                                                   const std::string& new_password,
                                                   const std::string& confirm);

// The answer of a password change: changed when its "message" is truthy; else the text of its
// "error" (a text, or the first of a record's "non_field_errors"), or `fallback` when it has none
// of those shapes (a body that is no JSON record, an empty error).
struct PasswordChangeAnswer {
  bool changed = false;
  std::string error;
};
PasswordChangeAnswer read_password_change(const backendlink::ApiResponse& response,
                                          const std::string& fallback);

}  // namespace tarnwick::dashboard
