#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/table_parts.h>
#include <uiclock/schedule_once.h>

namespace tarnwick::table {

namespace {

void tell(const std::string& chinese, const std::string& english) {
  if (GameScreen* root = GameScreen::current_root(); root != nullptr && root->message_label)
    root->message_label->set_text(qtext(game::pick(chinese, english)));
}

}  // namespace

void GameScreen::screen_switch(bool single_to_multiple, std::function<void()> done) {
  stop_trick_replay();
  const auto switch_now = [single_to_multiple, done = std::move(done)] {
    if (GameScreen* leaving = current_root()) {
      leaving->card_layer->clear_tricks();
      // A card in flight belongs to the screen it flew on.
      leaving->card_layer->land_all();
    }
    if (table_hooks().show_table_screen) table_hooks().show_table_screen(single_to_multiple);
    clear_host_label(single_to_multiple);
    if (single_to_multiple) {
      tell("等待好友加入 。。。", "Waiting for friends to join ...");
    } else {
      tell("回到单人模式。", "Returned to single player mode.");
    }
    widgetry::clock::schedule_once([] { clear_bottom_area(); }, 0.1);
    TableParts::round().with([](shell::RoundState& r) { r.is_showing_bottom = 0; });
    if (done) done();
  };
  // The switch goes on once a running round has ended and the round state is reset.
  if (table_hooks().clear_game_state) {
    table_hooks().clear_game_state(switch_now);
  } else {
    switch_now();
  }
}

void GameScreen::create_table_callback(QObject*, std::optional<nlohmann::json> together_list) {
  const nlohmann::json friends = together_list.value_or(nlohmann::json::object());
  if (!friends.is_object() || friends.empty()) return;
  if (table_hooks().on_enter_table) table_hooks().on_enter_table(std::nullopt, true, friends);
}

void GameScreen::join_table_callback(QObject*, std::optional<std::string> table_id) {
  if (!table_id) return;
  shell::AppState& app = shell::app_state();
  const shell::Settings settings = app.settings.get();
  const auto it = settings.params.find("nickname");
  const std::string nickname =
      it != settings.params.end() && it->is_string() ? it->get<std::string>() : "Player";
  const std::string id = *table_id;
  if (table_hooks().on_join_requested) table_hooks().on_join_requested(id);
  backendlink::run_async(
      [id, nickname]() -> nlohmann::json {
        backendlink::Backendlink* api = shell::app_state().api_client;
        if (api == nullptr) return {{"ok", false}};
        return api->request_join_game_table(id, nickname);
      },
      [id](const nlohmann::json& answer) {
        const auto field = [&answer](const char* key) {
          const auto f = answer.is_object() ? answer.find(key) : answer.end();
          return f != answer.end() ? *f : nlohmann::json();
        };
        // A record without a true "ok" is a failed request.
        if (field("ok") != true) {
          tell("请求提交失败，稍后再试。", "Failed to submit the request. Try again later.");
          return;
        }
        if (field("source").is_null()) {
          tell("请求提交成功，等待牌桌管理员回复 ...",
               "Request submitted successfully, waiting for table host to repond ...");
          return;
        }
        tell("你已经在牌桌邀请名单上。", "You are already on the invitation list for the table.");
        const nlohmann::json status = field("status");
        if (status == "approved") {
          if (table_hooks().on_enter_table)
            table_hooks().on_enter_table(id, false, nlohmann::json::object());
        } else if (status == "waiting") {
          tell("等待当前牌局结束...", "Waiting for current game to finish...");
        }
      },
      this);
}

}  // namespace tarnwick::table
