// The limits of each kind of JSON the program reads. Each is many times what a real answer or
// file of its kind holds (the largest server answers, a leaderboard or a friends list, run to tens
// of kilobytes and nest five levels), and small enough that reading the worst text it admits costs
// a few megabytes and milliseconds.
#pragma once

#include <tarnjson/read_json.h>

#include <cstddef>

namespace tarnjson {

inline constexpr std::size_t KIB = 1024;
inline constexpr std::size_t MIB = 1024 * KIB;
inline constexpr std::size_t MAX_DEPTH = 32;

// Every answer the API client and the friends service read.
inline constexpr JsonLimits SERVER_ANSWER{2 * MIB, MAX_DEPTH};
// The token manager's refresh answer, the health probe's answer and a token's JWT payload.
inline constexpr JsonLimits SMALL_ANSWER{64 * KIB, MAX_DEPTH};
// The stored token files (desktop and Android), before and after decryption.
inline constexpr JsonLimits TOKEN_FILE{256 * KIB, MAX_DEPTH};
// The desktop key file holds 44 characters; this only bounds what is read.
inline constexpr std::size_t KEY_FILE_BYTES = 4 * KIB;
inline constexpr JsonLimits SETTINGS_FILE{1 * MIB, MAX_DEPTH};
inline constexpr JsonLimits INSTALL_RECORD{64 * KIB, MAX_DEPTH};
inline constexpr JsonLimits SAVED_GAME{4 * MIB, MAX_DEPTH};
inline constexpr JsonLimits LANGUAGE_FILE{1 * MIB, MAX_DEPTH};
// One line of a self-play deck file: 108 cards take under 2 KB.
inline constexpr JsonLimits DECK_LINE{64 * KIB, MAX_DEPTH};

}  // namespace tarnjson
