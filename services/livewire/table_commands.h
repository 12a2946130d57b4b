// The frames of the table commands: "type" (the command's name) first, then the arguments in
// their order. A card travels as [rank, suit]; counts keep the caller's keys in order.
#pragma once

#include <services/livewire/channel_event.h>

#include <rulewright/rules/card.h>

#include <string>

namespace livewire {

Json get_table_state_frame();
Json start_game_frame();
Json stop_game_frame();
// `seat_no`: the caller's own server seat, 0 to 3.
Json call_card_frame(const std::string& suit, int seat_no);
// A suit symbol, "BJ" or "RJ".
Json anti_call_frame(const std::string& anti_called_trump);
Json play_cards_frame(const rulewright::Cards& cards_played);
// Throws std::invalid_argument when `calling_card_counts` is not a JSON object.
Json put_down_bottom_frame(bool is_baguo, const rulewright::Cards& bottom_cards,
                           const Json& calling_card_counts);

// [[rank, suit], ...] in the given order.
Json cards_json(const rulewright::Cards& cards);

}  // namespace livewire
