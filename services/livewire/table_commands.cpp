/*
 * Builds the JSON frame of each table command without keeping any state. Every builder starts from
 * command(), which puts in the type, then adds its arguments in the order they travel in; cards go
 * through cards_json. The table manager hands the results to its send_json.
 */
#include <services/livewire/table_commands.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace livewire {

namespace {

Json command(const char* type) {
  Json frame = Json::object();
  frame["type"] = type;
  return frame;
}

}  // namespace

Json get_table_state_frame() { return command("get_table_state"); }

Json start_game_frame() { return command("start_game"); }

Json stop_game_frame() { return command("stop_game"); }

Json call_card_frame(const std::string& suit, int seat_no) {
  Json frame = command("call_card");
  frame["suit"] = suit;
  frame["seat_no"] = seat_no;
  return frame;
}

Json anti_call_frame(const std::string& anti_called_trump) {
  Json frame = command("anti_call");
  frame["anti_called_trump"] = anti_called_trump;
  return frame;
}

Json play_cards_frame(const rulewright::Cards& cards_played) {
  Json frame = command("play_cards");
  frame["cards_played"] = cards_json(cards_played);
  return frame;
}

Json put_down_bottom_frame(bool is_baguo, const rulewright::Cards& bottom_cards,
                           const Json& calling_card_counts) {
  // Checked before anything is built: an empty object passes, while a list throws with "must be a
  // record, not array".
  if (!calling_card_counts.is_object())
    throw std::invalid_argument(std::string("calling_card_counts must be a record, not ") +
                                calling_card_counts.type_name());
  Json frame = command("put_down_bottom");
  frame["is_baguo"] = is_baguo;
  frame["bottom_cards"] = cards_json(bottom_cards);
  frame["calling_card_counts"] = calling_card_counts;
  return frame;
}

Json cards_json(const rulewright::Cards& cards) {
  // Starting from an explicit array makes an empty hand travel as [] and not as null.
  Json list = Json::array();
  for (const rulewright::Card& card : cards)
    list.push_back(Json::array({std::string(card.rank()), std::string(card.suit())}));
  return list;
}

}  // namespace livewire
