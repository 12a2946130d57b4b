/*
 * Translates the table's typed commands into calls on the joined table's channel: trump names
 * become strings, the seat becomes its number, and the calling counts become a JSON object. It
 * holds nothing but a reference to the channel.
 */
#include <tarnwick/online/channel_commands.h>

#include <rulewright/rules/card.h>
#include <services/livewire/table_manager.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace tarnwick::online {

ChannelCommands::ChannelCommands(livewire::GameTableWebSocketManager& channel)
    : channel_(channel) {}

void ChannelCommands::call_card(const TrumpName& suit, ServerSeat seat_no) {
  channel_.call_card(suit.str(), seat_no.number());
}

void ChannelCommands::anti_call(const TrumpName& anti_called_trump) {
  channel_.anti_call(anti_called_trump.str());
}

void ChannelCommands::play_cards(const rulewright::Cards& cards_played) {
  channel_.play_cards(cards_played);
}

void ChannelCommands::put_down_bottom(bool is_baguo, const rulewright::Cards& bottom_cards,
                                      const CallingCounts& calling_card_counts) {
  livewire::Json counts = livewire::Json::object();
  // Counts and CALLING_ORDER share their indexes. A missing count gets no key at all, whereas a
  // count of zero that is present is still written.
  for (std::size_t i = 0; i < rulewright::CALLING_ORDER.size(); ++i)
    if (calling_card_counts[i])
      counts[std::string(rulewright::CALLING_ORDER[i])] = *calling_card_counts[i];
  channel_.put_down_bottom(is_baguo, bottom_cards, counts);
}

void ChannelCommands::stop_game() { channel_.stop_game(); }

}  // namespace tarnwick::online
