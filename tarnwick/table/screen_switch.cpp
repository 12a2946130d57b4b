#include <tarnlog/logger.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/table_parts.h>
#include <tarnwick/table/trick_history.h>
#include <uiclock/schedule_once.h>

#include <QPointer>

#include <nlohmann/json.hpp>

namespace tarnwick::table {

namespace {

void tell(GameScreen* root, const std::string& chinese, const std::string& english) {
  if (root != nullptr) root->set_message(game::pick(chinese, english));
}

}  // namespace

void GameScreen::screen_switch(bool single_to_multiple, std::function<void()> done) {
  trick_replay_.stop();
  // A copy of the hook: the leaving screen may be gone once the round has reset.
  const auto switch_now = [leaving = QPointer<GameScreen>(this), show = hooks_.show_table_screen,
                           single_to_multiple, done = std::move(done)] {
    if (GameScreen* left = leaving.data()) {
      left->model_.tricks = {};
      left->card_layer->clear_tricks();
      // A card in flight belongs to the screen it flew on.
      left->card_layer->land_all();
    }
    GameScreen* now = show ? show(single_to_multiple) : leaving.data();
    if (now == nullptr) {
      if (done) done();
      return;
    }
    TableParts::round(*now).with([](shell::RoundState& r) { r.is_auto_play = false; });
    now->clear_host_label(single_to_multiple);
    if (single_to_multiple) {
      tell(now, "等待好友加入 。。。", "Waiting for friends to join ...");
    } else {
      tell(now, "回到单人模式。", "Returned to single player mode.");
    }
    uiclock::schedule_once(
        [shown = QPointer<GameScreen>(now)] {
          if (GameScreen* root = shown.data()) root->clear_bottom_area();
        },
        0.1);
    TableParts::round(*now).with([](shell::RoundState& r) { r.is_showing_bottom = 0; });
    if (done) done();
  };
  // The switch goes on once a running round has ended and the round state is reset.
  if (hooks_.clear_game_state) {
    hooks_.clear_game_state(switch_now);
  } else {
    switch_now();
  }
}

void GameScreen::create_table_callback(QObject*) {}

void GameScreen::create_table_callback(QObject*, const nlohmann::json& friends) {
  if (!friends.is_object() || friends.empty()) return;
  if (hooks_.on_enter_table) hooks_.on_enter_table(std::nullopt, true, friends);
}

void GameScreen::join_table_callback(QObject*, std::optional<std::string> table_id) {
  // The online table asks the server and enters the table on its answer.
  if (table_id && hooks_.on_join_requested) hooks_.on_join_requested(*table_id);
}

}  // namespace tarnwick::table
