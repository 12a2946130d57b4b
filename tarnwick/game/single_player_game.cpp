/*
 * Carries out the commands that replace the table's round. Each takes a new command number, has
 * the round control stop the running round, and goes on in callbacks that give up once a newer
 * command has taken the number. A load passes through a local check of the snapshot, a server
 * query on a worker, and a restore of the round state before the round starts. Callbacks that run
 * after a delay or a server call also test a weak pointer to the object's life token. The counter
 * has no lock, so the commands and these callbacks must stay on the GUI thread.
 */
#include <tarnwick/game/single_player_game.h>

#include <tarnjson/whole_number.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/health_probe.h>
#include <uiclock/schedule_once.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarnwick::game {

namespace {

// The most of the attacking side's points a saved game records.
constexpr int MAX_SAVED_TOTAL = 200;

// A missing member and one that is not a string both give no value, so a malformed record causes
// no exception here.
std::optional<std::string> text_member(const nlohmann::json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// The references are bound through setup_, not the parameter, which has been moved from by then;
// setup_ must therefore stay declared before them.
SinglePlayerGame::SinglePlayerGame(GameSetup setup)
    : setup_(std::move(setup)),
      app_(setup_.services.app),
      view_(setup_.services.view),
      control_(app_.shutdown_flag.get_token()) {}

// Every setting other than "CHN" gives the English texts. The setting is read at each call, so a
// change of language shows from the next message on.
bool SinglePlayerGame::chinese() const { return app_.settings.get().language == "CHN"; }

void SinglePlayerGame::message(const char* chinese_text, const char* english_text) {
  view_.set_message(chinese() ? chinese_text : english_text);
}

void SinglePlayerGame::clear_game_state(std::function<void()> then) {
  // The reset waits in the stop's callback because the round's thread may use the round state
  // until it ends. The state is cleared before on_reset, and `then` comes last, so a new round
  // starts from a table already emptied.
  control_.stop_then([this, then = std::move(then)] {
    app_.round.with([](shell::RoundState& r) { shell::clear_round_state(r); });
    if (setup_.on_reset) setup_.on_reset();
    if (then) then();
  });
}

// A refused start is only logged: the round state stays as the caller prepared it, and no retry
// follows.
void SinglePlayerGame::start_round() {
  if (!control_.start([this](RoundPacer& pacer) { play_game_with_gui(setup_.services, pacer, 1); }))
    TARN_LOG_WARN("A new round cannot start now.");
}

void SinglePlayerGame::start_new_game() {
  TARN_LOG_INFO("==== Starting a new game ... ====");
  // The number is taken at the press, not after the delay. From a fresh object, presses at 0 and
  // 0.2 seconds take 1 and 2; at 0.3 the first callback finds 2 and returns, and at 0.5 the second
  // does the reset.
  const std::uint64_t command = ++command_;
  std::weak_ptr<int> alive = alive_;
  uiclock::schedule_once(
      [this, alive, command] {
        // The life token comes first, because command_ may be read only while the object exists.
        if (!alive.lock() || command != command_) return;
        clear_game_state([this, command] {
          // Tested again, since another command may have come while the round was stopping. The
          // reset has been done by then; only the new round is dropped.
          if (command != command_) return;
          view_.clear_host_label(0);
          TARN_LOG_INFO("Cleared previous game state.");
          start_round();
        });
      },
      0.3);
}

void SinglePlayerGame::start_new_game_multiplayer(std::function<void()> start_game) {
  TARN_LOG_INFO("==== Starting playing with friends ... ====");
  const std::uint64_t command = ++command_;
  clear_game_state([this, command, start_game = std::move(start_game)] {
    if (command != command_) return;
    view_.clear_host_label(0, true);
    if (start_game) start_game();
  });
}

void SinglePlayerGame::load_game() {
  TARN_LOG_INFO("Loading saved game state...");
  const std::uint64_t command = ++command_;
  clear_game_state([this, command] {
    if (command != command_) return;
    TARN_LOG_INFO("Cleared previous game state.");
    std::optional<Snapshot> saved = app_.storage ? app_.storage->load_game_state() : std::nullopt;
    std::string problem;
    if (saved && !read_saved_game(*saved, &problem)) {
      TARN_LOG_WARN("The saved game cannot be resumed and is taken as none: {}", problem);
      saved.reset();
    }
    if (!saved) {
      message("没有存档资料.", "No saved game state found.");
      return;
    }
    if (!app_.session.get().IS_LOGGED_IN) {
      message("请先登入账号.", "Please log in first.");
      return;
    }
    message("验证存档资料...", "Verifying saved game state...");
    std::weak_ptr<int> alive = alive_;
    uiclock::schedule_once(
        [this, alive, command, saved = std::move(*saved)] {
          if (alive.lock() && command == command_) start_load_game(saved);
        },
        0.1);
  });
}

void SinglePlayerGame::refuse_load(int load_count) {
  const std::string n = std::to_string(load_count);
  const std::string title = chinese() ? "无法载入存档" : "Cannot Load Saved Game";
  const std::string text = chinese() ? "存档资料已被载入（" + n + "次），无法再载入。"
                                     : "The saved game state has been loaded " + n +
                                           " times, \nand cannot be loaded again.";
  view_.open_warning_popup(0.1, title, text, false);
}

// Parses the snapshot again because callers can come here directly, without load_game's checks.
void SinglePlayerGame::start_load_game(const Snapshot& saved_state) {
  const std::optional<SavedGame> saved = read_saved_game(saved_state);
  if (!saved) {
    message("没有存档资料.", "No saved game state found.");
    return;
  }
  const std::uint64_t command = ++command_;
  ServerPort* const server = setup_.services.server;
  // Shared by the worker, which writes it, and the done callback, which reads it afterwards; this
  // function has returned by then, so a local would be gone. It stays empty when there is no
  // client.
  auto answer = std::make_shared<std::optional<nlohmann::json>>();
  const bool started =
      server != nullptr &&
      server->start(
          [answer](backendlink::Backendlink* api) {
            if (api != nullptr) *answer = api->get_game_state();
          },
          [this, alive = std::weak_ptr<int>(alive_), command, saved = *saved, server, answer] {
            if (!alive.lock() || command != command_) return;
            const std::optional<nlohmann::json>& server_state = *answer;
            if (!server_state || !server_state->is_object()) {
              message("无法获取存档资料.", "Cannot retrieve saved game state.");
              return;
            }
            if (text_member(*server_state, "game_state_id") != saved.game_state_id) {
              message("存档资料不匹配.", "Game state does not match the saved one.");
              return;
            }
            const auto count_it = server_state->find("game_state_load_count");
            // A missing count, or one that whole_number_in gives no value for, is taken as 0
            // loads.
            const int load_count =
                count_it == server_state->end()
                    ? 0
                    : static_cast<int>(
                          tarnjson::whole_number_in(*count_it, 0, 1'000'000).value_or(0));
            const int max_load_count = app_.game.get().tunables.MAX_LOAD_COUNT;
            TARN_LOG_INFO("Saved game state has been loaded {} times, max load count is {}.",
                          load_count, max_load_count);
            // The count is of earlier loads, and one equal to the maximum still passes: with a
            // maximum of 1, counts 0 and 1 go on and 2 is refused.
            if (load_count > max_load_count) {
              refuse_load(load_count);
              return;
            }
            const std::optional<nlohmann::json> total_value =
                backendlink::saved_total_score(*server_state);
            const int total =
                total_value
                    ? static_cast<int>(
                          tarnjson::whole_number_in(*total_value, 0, MAX_SAVED_TOTAL).value_or(0))
                    : 0;
            // Sends the earlier count plus one, so 2 becomes 3, once the checks have passed. The
            // resumed round does not wait for this call.
            server->start(
                [load_count](backendlink::Backendlink* api) {
                  if (api != nullptr)
                    api->update_game_state({std::nullopt, load_count + 1, std::nullopt});
                },
                [] {});
            // The server's answer took time, so the round control is stopped once more before the
            // state is overwritten, and the command is tested again after that.
            control_.stop_then([this, command, saved, total] {
              if (command != command_) return;
              app_.round.with([&](shell::RoundState& r) {
                shell::clear_round_state(r);
                restore_saved_game(r, saved, total);
              });
              std::weak_ptr<int> alive_now = alive_;
              uiclock::schedule_once(
                  [this, alive_now, command] {
                    if (alive_now.lock() && command == command_) start_round();
                  },
                  0.5);
            });
          });
  // Covers a missing port and a call that could not start; a call that did start reports its
  // problems in the done callback.
  if (!started) message("无法获取存档资料.", "Cannot retrieve saved game state.");
}

}  // namespace tarnwick::game
