/*
 * Turns loosely shaped input (the server's JSON, the game parameters, what the user typed) into
 * the plain values that the dashboard's widgets and calls use. The JSON readers test the type
 * before they take a value and fall back to a default, so odd input yields a usable result. The
 * text helpers choose between Chinese and English by a flag that the caller passes, and it must be
 * the flag the labels were shown with. Nothing here keeps state between calls apart from one
 * constant table of deletion reasons.
 */
#include <tarnwick/dashboard/dashboard_model.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarnwick::dashboard {

namespace {

using Json = nlohmann::json;

// Null stands for a missing key, a value of another type or a record that is no object. The
// pointer leads into the record and lasts only as long as it does.
const std::string* text_member(const Json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  return it == record.end() ? nullptr : it->get_ptr<const std::string*>();
}

// The loose truth of a JSON value: not null, false, zero, nor an empty text, list or record.
bool truthy(const Json& v) {
  if (v.is_null() || v.is_discarded()) return false;
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<long long>() != 0;
  if (v.is_number_unsigned()) return v.get<unsigned long long>() != 0;
  if (v.is_number_float()) return v.get<double>() != 0.0;
  if (const auto* text = v.get_ptr<const std::string*>()) return !text->empty();
  // Lists and records are what remains here, and they count as true when they hold at least one
  // element.
  return !v.empty();
}

}  // namespace

DashboardProfile read_profile(const Json& profile) {
  DashboardProfile p;
  // Gives no email, no id, a usable password and the default nickname.
  if (!profile.is_object()) return p;
  if (const std::string* email = text_member(profile, "email")) p.user_email = *email;
  // Only a whole number is taken: an id sent as the text "12" or as 12.0 leaves my_user_id unset.
  if (const auto id = profile.find("user_id"); id != profile.end() && id->is_number_integer())
    p.my_user_id = id->get<long long>();
  // Goes by truthiness and not by type: 0, null or "" give false and so "oauth", while a missing
  // key keeps true and so "pass".
  if (const auto flag = profile.find("has_usable_password_flag"); flag != profile.end())
    p.has_usable_password_flag = truthy(*flag);
  if (const std::string* nickname = text_member(profile, "nickname")) p.nick_name = *nickname;
  return p;
}

std::string login_method_for(bool has_usable_password_flag) {
  return has_usable_password_flag ? "pass" : "oauth";
}

std::vector<std::string> records_lines(const shell::PlayerRecords& r,
                                       const std::vector<std::string>& titles, bool chinese) {
  // The clamp comes before the cast, since a negative level would turn into a huge index. With
  // five titles, level -1 gives the first title, level 4 the last, and level 7 the first again. An
  // empty list gives an empty title.
  const auto level = static_cast<std::size_t>(std::max(0, r.current_title_level));
  const std::string title = level < titles.size() ? titles[level]
                            : titles.empty()      ? std::string()
                                                  : titles.front();
  const auto line = [chinese](const char* zh, const char* en, const std::string& value) {
    return std::string(chinese ? zh : en) + value;
  };
  return {line("当前等级: ", "Current Level: ", std::to_string(r.current_level)),
          line("当前称号: ", "Current Title: ", title),
          line("总胜局数: ", "Total Winning Rounds: ", std::to_string(r.total_winning_rounds)),
          line("总负局数: ", "Total Losing Rounds: ", std::to_string(r.total_losing_rounds)),
          line("最佳胜分: ", "Best Winning Score: ", std::to_string(r.best_winning_score)),
          line("最差负分: ", "Worst Losing Score: ", std::to_string(r.worst_losing_score))};
}

std::string stats_text(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    // The break goes in front of a line once there is text before it, so "a" and "b" give one
    // break between them and none at the ends.
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}

int leaderboard_size(const Json& game_params) {
  if (!game_params.is_object()) return DEFAULT_LEADERBOARD_ENTRIES;
  const auto ui = game_params.find("ui");
  if (ui == game_params.end() || !ui->is_object()) return DEFAULT_LEADERBOARD_ENTRIES;
  const auto n = ui->find("num_leaderboard_entries");
  if (n == ui->end() || !n->is_number_integer()) return DEFAULT_LEADERBOARD_ENTRIES;
  // Compared as long long and cut to the maximum before the cast to int, so a huge value cannot
  // overflow. For example 50 stays 50, 250 becomes 100, and 0 or -3 give 20.
  const long long v = n->get<long long>();
  if (v < 1) return DEFAULT_LEADERBOARD_ENTRIES;
  return static_cast<int>(std::min<long long>(v, MAX_LEADERBOARD_ENTRIES));
}

const std::vector<DeleteReason>& delete_reasons() {
  // Built on the first call and kept for the program's life, so callers may hold on to the
  // reference.
  static const std::vector<DeleteReason> reasons = {
      {{"未填写", "No reason"}, "no_reason"},
      {{"不感兴趣", "Not interested"}, "not_interested"},
      {{"界面乏味", "Boring UI"}, "boring_ui"},
      {{"功能不足", "Lack of features"}, "lack_features"},
      {{"性能较差", "Poor performance"}, "poor_performance"},
      {{"太贵了", "Too expensive"}, "too_expensive"},
      {{"隐私担忧", "Privacy concerns"}, "privacy_concern"},
      {{"其他原因", "Other reasons"}, "other_reasons"},
  };
  return reasons;
}

std::string reason_code_for(const std::string& label, bool chinese) {
  for (const DeleteReason& r : delete_reasons()) {
    // Compares with the label of one language only: "Boring UI" looked up with chinese set finds
    // nothing and gives "no_reason".
    if (r.label.in(chinese) == label) return r.code;
  }
  return "no_reason";
}

std::string feedback_subject(const std::string& my_nickname, bool chinese) {
  return chinese ? "来自" + my_nickname + "的反馈" : "Feedback from " + my_nickname;
}

std::string strip(const std::string& text) {
  const char* blanks = " \t\n\r\f\v";
  // For "  ab " the first non-blank is at 2 and the last at 3, so two characters are kept. A text
  // of blanks alone has no such position and must leave before the subtraction.
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<TwoLanguageText> password_form_error(bool signed_in, const std::string& current,
                                                   const std::string& new_password,
                                                   const std::string& confirm) {
  if (!signed_in) return texts::SIGNED_OUT;
  // An entry of blanks alone counts as empty, and "abc " matches "abc". Whether the current
  // password is right is not decided here.
  const std::string c = strip(current), n = strip(new_password), f = strip(confirm);
  if (c.empty() || n.empty() || f.empty()) return texts::FIELDS_REQUIRED;
  if (n != f) return texts::PASSWORDS_DIFFER;
  return std::nullopt;
}

PasswordChangeAnswer read_password_change(const backendlink::ApiResponse& response,
                                          const std::string& fallback) {
  PasswordChangeAnswer out;
  const Json& answer = response.json();
  if (!answer.is_object()) {
    out.error = fallback;
    return out;
  }
  // Tested before any error, so an answer that carries both a truthy message and an error counts
  // as changed.
  if (const auto m = answer.find("message"); m != answer.end() && truthy(*m)) {
    out.changed = true;
    return out;
  }
  if (const std::string* text = text_member(answer, "error"); text != nullptr && !text->empty()) {
    out.error = *text;
    return out;
  }
  // The refusal's texts come as a record of lists, under "error" or at the top.
  for (const Json* holder : {&answer, answer.contains("error") ? &answer["error"] : nullptr}) {
    // The pointer is null when there is no "error" key, as a const record may only be indexed by a
    // key it has. The top level is tried first, then the record under "error": {"error":
    // {"non_field_errors": ["Too short"]}} gives "Too short".
    if (holder == nullptr || !holder->is_object()) continue;
    const auto list = holder->find("non_field_errors");
    if (list == holder->end() || !list->is_array() || list->empty()) continue;
    // Only the first entry of the list counts. If it is empty or no text, the search goes on to
    // the next holder and then to the fallback.
    if (const auto* first = list->front().get_ptr<const std::string*>(); first && !first->empty()) {
      out.error = *first;
      return out;
    }
  }
  out.error = fallback;
  return out;
}

}  // namespace tarnwick::dashboard
