// The online table's commands on the channel of the joined table: each queues one frame, with the
// seat as the server numbers it and the calling counts as the record the server reads.
#pragma once

#include <tarnwick/online/online_table_sink.h>

namespace livewire {
class GameTableWebSocketManager;
}  // namespace livewire

namespace tarnwick::online {

class ChannelCommands : public TableCommands {
 public:
  // `channel` must outlive this object.
  explicit ChannelCommands(livewire::GameTableWebSocketManager& channel);

  void call_card(const TrumpName& suit, ServerSeat seat_no) override;
  void anti_call(const TrumpName& anti_called_trump) override;
  void play_cards(const rulewright::Cards& cards_played) override;
  // The counts the server sent, in the order of the calling buttons; entries it left out stay out.
  void put_down_bottom(bool is_baguo, const rulewright::Cards& bottom_cards,
                       const CallingCounts& calling_card_counts) override;
  void stop_game() override;

 private:
  livewire::GameTableWebSocketManager& channel_;
};

}  // namespace tarnwick::online
