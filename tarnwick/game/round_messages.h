// The sentences of the message line about calls, anti-calls and the rounds played, in either
// language. Pure: the caller gives the language and the names as the table shows them, so a seat
// is named in the message as its label names it.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::game {

// A computer seat's name as its label shows it: the language's name text and the seat ("Bot 1").
std::string seat_display_name(std::string_view name_text, int seat);

// `who` is the seat's display name; empty: the user.
std::string call_message(bool chinese, const std::string& who, const std::string& suit_name);
std::string assigned_host_message(bool chinese, const std::string& who);
std::string anti_call_message(bool chinese, const std::string& who, const std::string& suit_name);

// The language file's lead-in ("The called suit is ") followed by the suit and a full stop.
std::string called_suit_message(bool chinese, const std::string& lead_in,
                                const std::string& suit_name);

// "Played 1 round." / "Played 3 rounds."
std::string rounds_played_message(bool chinese, int rounds);

}  // namespace tarnwick::game
