// Which picture a seat shows: avatars and title belts named by values that may come from the
// server, so only a bare file name of the asset folder is ever used, never a path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::table {

// A name with no folder part: not empty, no '/', '\\' or ':', not "." or "..".
bool is_plain_file_name(std::string_view name);

// The avatar folder's file named by `entry`; the seat's default avatar when the entry is not a
// plain file name (an address, a path, empty).
std::string avatar_picture(std::string_view entry, std::string_view default_name,
                           const std::filesystem::path& avatar_folder);

// What a seat's picture loads: an http(s) address as it stands (the image loads it in the
// background), anything else as avatar_picture gives it.
std::string seat_avatar_source(std::string_view entry, std::string_view default_name,
                               const std::filesystem::path& avatar_folder);

// A title level the tables cover (0 to count - 1), else level 0.
int title_level_or_default(long long level, std::size_t count);

// The belt picture of a title level, "title_belt_<level + 1>.png", by the rule above.
std::string title_belt_file_name(long long level);

}  // namespace tarnwick::table
