/*
 * Builds the message line's sentences by plain concatenation, in Chinese or English as the caller
 * says. An empty name stands for the user and switches the sentence to the second person.
 */
#include <tarnwick/game/round_messages.h>

namespace tarnwick::game {

// Adds no space of its own: "Bot 1" needs the name text "Bot ", with its trailing space.
std::string seat_display_name(std::string_view name_text, int seat) {
  return std::string(name_text) + std::to_string(seat);
}

std::string call_message(bool chinese, const std::string& who, const std::string& suit_name) {
  if (chinese) return (who.empty() ? "你" : who) + "亮了" + suit_name + "，是本轮的庄家。";
  if (who.empty()) return "You called " + suit_name + " and are the host of this round.";
  return who + " called " + suit_name + " and is the host of this round.";
}

std::string assigned_host_message(bool chinese, const std::string& who) {
  if (chinese) return (who.empty() ? "你" : who) + "被指定为本轮的庄家。";
  if (who.empty()) return "You are made the host of this round.";
  return who + " is made the host of this round.";
}

// The English verb is the same for the user and a computer seat, so only the subject changes.
std::string anti_call_message(bool chinese, const std::string& who, const std::string& suit_name) {
  if (chinese) return (who.empty() ? "你" : who) + "反主了" + suit_name + "。";
  return (who.empty() ? std::string("You") : who) + " anti-called with " + suit_name + ".";
}

std::string called_suit_message(bool chinese, const std::string& lead_in,
                                const std::string& suit_name) {
  return lead_in + suit_name + (chinese ? "。" : ".");
}

// Only 1 takes the singular, so 0 gives "Played 0 rounds."
std::string rounds_played_message(bool chinese, int rounds) {
  const std::string n = std::to_string(rounds);
  if (chinese) return "第" + n + "局结束了。";
  return "Played " + n + (rounds == 1 ? " round." : " rounds.");
}

}  // namespace tarnwick::game
