/*
 * Turns the server's leaderboard JSON into plain structs that the panel can show without further
 * checks. check_leaderboard walks the categories, checked_category passes each item to
 * check_entry, and the small helpers read one member each and give no value, null or an empty
 * string when it is unfit. One bad entry or category is dropped and counted while the rest goes
 * on.
 */
#include <tarnwick/dashboard/leaderboard/leaderboard_entries.h>

#include <tarnlog/plain_text.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <limits>

namespace leaderboard_ui {

namespace {

using Json = nlohmann::json;

// A number with a fraction part, even 3.0, is refused. An unsigned value too large for long long
// wraps to a negative one, so 18446744073709551615 becomes -1 and fails `low`, which is 0 or 1 for
// the callers here.
std::optional<long long> whole_number(const Json& record, const char* key, long long low,
                                      long long high) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  const long long v = it->get<long long>();
  if (v < low || v > high) return std::nullopt;
  return v;
}

const std::string* text_member(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? nullptr : it->get_ptr<const std::string*>();
}

std::optional<std::string> nickname_of(const Json& entry) {
  const std::string* raw = text_member(entry, "nickname");
  if (raw == nullptr) return std::nullopt;
  QString text = QString::fromStdString(*raw);
  // A text that is not UTF-8 does not come back as it went in.
  if (text.toStdString() != *raw) return std::nullopt;
  for (QChar& ch : text) {
    if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
        ch == QChar::ParagraphSeparator)
      ch = QLatin1Char(' ');
  }
  // Direction overrides would turn the rest of the row around.
  text = QString::fromStdString(tarnlog::shown_text(text.toStdString())).trimmed();
  // Counts code points, not UTF-16 units, so an emoji made of a surrogate pair counts once.
  // Trimming comes first, so a name of blanks alone is refused.
  if (text.isEmpty() || static_cast<std::size_t>(text.toUcs4().size()) > MAX_NICKNAME_CHARACTERS)
    return std::nullopt;
  return text.toStdString();
}

// The panel joins this name to its avatar folder, so separators, a colon and a leading dot are
// refused: "../a.png" and ".png" both fail. The ending is compared in lower case, so "A.PNG"
// passes.
bool is_picture_name(const std::string& name) {
  if (name.empty() || name.size() > MAX_AVATAR_NAME_BYTES) return false;
  if (name.find_first_of("/\\:") != std::string::npos || name.front() == '.') return false;
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return false;
  const QString lower = QString::fromStdString(name).toLower();
  for (const char* ext : {".png", ".jpg", ".jpeg", ".webp"}) {
    if (lower.endsWith(QLatin1String(ext))) return true;
  }
  return false;
}

std::string avatar_of(const Json& entry) {
  const std::string* name = text_member(entry, "avatar");
  return name != nullptr && is_picture_name(*name) ? *name : std::string();
}

LeaderboardCategory checked_category(std::string name, const Json& list, std::size_t count,
                                     CheckedLeaderboard& out) {
  LeaderboardCategory category{std::move(name), {}};
  for (const Json& item : list) {
    if (auto entry = check_entry(item)) {
      category.entries.push_back(std::move(*entry));
    } else {
      ++out.entries_left_out;
    }
  }
  // Sorting comes before the cut so that the best ranks survive: ranks 3, 1, 2 with a count of 2
  // leave 1 and 2. Equal ranks keep the server's order, and entries cut here are not added to
  // entries_left_out.
  std::stable_sort(
      category.entries.begin(), category.entries.end(),
      [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.rank < b.rank; });
  if (category.entries.size() > count) category.entries.resize(count);
  return category;
}

}  // namespace

bool has_results(const Json& results) {
  return (results.is_object() || results.is_array()) && !results.empty();
}

// Rank, level and nickname are required. A bad user_id or avatar only leaves that member empty,
// and the entry is still shown.
std::optional<LeaderboardEntry> check_entry(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto rank = whole_number(entry, "rank", 1, MAX_RANK);
  const auto level = whole_number(entry, "level", 1, MAX_LEVEL);
  const auto nickname = nickname_of(entry);
  if (!rank || !level || !nickname) return std::nullopt;
  LeaderboardEntry e;
  e.rank = *rank;
  e.level = *level;
  e.nickname = *nickname;
  e.user_id = whole_number(entry, "user_id", 0, std::numeric_limits<long long>::max());
  e.avatar = avatar_of(entry);
  return e;
}

CheckedLeaderboard check_leaderboard(const Json& results, int num_to_show) {
  CheckedLeaderboard out;
  // A number outside the range is pulled in, not refused: 0 shows one entry, 500 shows 100.
  const auto count = static_cast<std::size_t>(std::clamp(num_to_show, 1, MAX_ENTRIES));
  // Categories without a usable entry vanish uncounted and take up none of the MAX_CATEGORIES
  // places.
  const auto keep = [&out](LeaderboardCategory category) {
    if (category.entries.empty()) return;
    if (out.categories.size() >= MAX_CATEGORIES) {
      ++out.categories_left_out;
      return;
    }
    out.categories.push_back(std::move(category));
  };
  if (results.is_array()) {
    keep(checked_category("", results, count, out));
  } else if (results.is_object()) {
    // nlohmann::json iterates objects by sorted key, so "level" comes before "score" and "wins"
    // whatever order the server sent.
    for (const auto& [name, list] : results.items()) {
      if (!list.is_array() || name.size() > MAX_CATEGORY_NAME_BYTES) {
        ++out.categories_left_out;
        continue;
      }
      keep(checked_category(name, list, count, out));
    }
  }
  return out;
}

}  // namespace leaderboard_ui
