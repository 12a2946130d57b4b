/*
 * Stages a fixed online trick by feeding an online table hand-written frames in the order a game
 * would bring them. online_trick_events holds the script, and stage_online_trick enters the table
 * and sends each frame to the presence or the table handler by its flag.
 */
#include <tarnwick/app/online_scene.h>

namespace tarnwick::app {

namespace {

using livewire::Json;

// Each card becomes a two-element array inside an outer one, even when there is only one: the king
// of spades gives [["K","♠"]].
Json cards(std::initializer_list<std::pair<const char*, const char*>> list) {
  Json out = Json::array();
  for (const auto& [rank, suit] : list) out.push_back(Json::array({rank, suit}));
  return out;
}

// Without a user the id is a JSON null rather than a missing key.
Json seat(const char* nickname, const char* avatar, int title, bool user) {
  return Json{{"user_id", user ? Json(1) : Json()},
              {"nickname", nickname},
              {"avatar", avatar},
              {"title_level", title}};
}

// update overwrites equal keys, so `fields` must not carry its own "type" or "event".
Json notify(const char* event, Json fields) {
  Json frame{{"type", "notify"}, {"event", event}};
  frame.update(fields);
  return frame;
}

}  // namespace

std::vector<ScriptedEvent> online_trick_events() {
  // Eighteen cards for seat 0, the seat stage_online_trick enters; the same value serves the deal
  // and the saved hands, so the two agree.
  const Json hand = cards({{"RJ", "RJ"},
                           {"7", "♥"},
                           {"7", "♠"},
                           {"A", "♥"},
                           {"K", "♥"},
                           {"10", "♥"},
                           {"A", "♠"},
                           {"Q", "♠"},
                           {"J", "♠"},
                           {"9", "♠"},
                           {"K", "♣"},
                           {"8", "♣"},
                           {"5", "♣"},
                           {"A", "♦"},
                           {"Q", "♦"},
                           {"6", "♦"},
                           {"3", "♦"},
                           {"2", "♦"}});
  const Json right = cards({{"K", "♠"}});
  const Json top = cards({{"5", "♠"}});
  const Json left = cards({{"10", "♠"}});
  // Order matters: seats, start, deal and call come before the cards. Player 2 calls hearts, then
  // players 1, 2 and 3 play ♠K, ♠5 and ♠10, which leaves seat 0 to complete the trick. The last
  // frame repeats those three cards as pairs of player and cards, so it must match the card.played
  // frames.
  return {
      {false, Json{{"type", "table_state"},
                   {"seats",
                    {{"0", seat("Mei", "avatar_01.png", 3, true)},
                     {"1", seat("Robin", "avatar_05.png", 2, true)},
                     {"2", seat("Kit", "avatar_09.png", 6, true)},
                     {"3", seat("Ash", "avatar_14.png", 1, true)}}}}},
      {false, notify("table.started", Json::object())},
      {true, notify("deal.finished", {{"hand", hand}})},
      {false,
       notify("card.called", {{"host_player", 2}, {"called_suit", "♥"}, {"nickname", "Kit"}})},
      {false, notify("called_card.reveal",
                     {{"host_player", 2}, {"called_suit", "♥"}, {"trump_suit", "♥"}})},
      {false, notify("card.played", {{"player", 1}, {"played_cards", right}, {"trick_leader", 1}})},
      {false, notify("card.played", {{"player", 2}, {"played_cards", top}, {"trick_leader", 1}})},
      {false, notify("card.played", {{"player", 3}, {"played_cards", left}, {"trick_leader", 1}})},
      {false, notify("score.update", {{"scores", {15, 10, 0, 25}}})},
      {true,
       notify("card.play", {{"saved_hands", {hand, Json::array(), Json::array(), Json::array()}},
                            {"trick", {{1, right}, {2, top}, {3, left}}}})},
  };
}

void stage_online_trick(online::OnlineTable& table) {
  // Comes first, so that the table already has its seat when the frames arrive.
  table.entered_staged("1001", online::ServerSeat(0), true);
  for (const ScriptedEvent& e : online_trick_events()) {
    const std::string type = e.frame.value("type", "message");
    if (e.presence) {
      table.on_presence_event({type, e.frame});
    } else {
      table.on_table_event({type, e.frame});
    }
  }
}

}  // namespace tarnwick::app
