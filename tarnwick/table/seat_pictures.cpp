/*
 * Picks picture sources for avatars and title belts, replacing a value it cannot use with a
 * default instead of failing.
 */
#include <assets/asset_names.h>
#include <tarnwick/table/seat_pictures.h>

namespace tarnwick::table {

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 4 is given because the set ends in a NUL character, which would otherwise cut it
  // short.
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::string avatar_picture(std::string_view entry, std::string_view default_name,
                           const std::filesystem::path& avatar_folder) {
  const std::string_view name = is_plain_file_name(entry) ? entry : default_name;
  return (avatar_folder / std::string(name)).string();
}

std::string seat_avatar_source(std::string_view entry, std::string_view default_name,
                               const std::filesystem::path& avatar_folder) {
  if (entry.starts_with("https://") || entry.starts_with("http://")) return std::string(entry);
  return avatar_picture(entry, default_name, avatar_folder);
}

int title_level_or_default(long long level, std::size_t count) {
  // A count of 0 also gives 0, so check for an empty list before indexing.
  if (level < 0 || static_cast<unsigned long long>(level) >= count) return 0;
  return static_cast<int>(level);
}

std::string title_belt_file_name(long long level) {
  const int valid =
      title_level_or_default(level, static_cast<std::size_t>(assets::TITLE_BELT_COUNT));
  return "title_belt_" + std::to_string(valid + 1) + ".png";
}

}  // namespace tarnwick::table
