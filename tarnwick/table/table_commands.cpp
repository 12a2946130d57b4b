/*
 * Carries out the save and auto-play presses. Each reads or changes the round inside a short
 * `with` call and touches widgets and hooks only after it. A save takes snapshot and score
 * together, builds the server record and hands both to the save_game hook; the outcome returns
 * through one callback, which warns the user and then calls on_done.
 */
#include <tarnjson/member.h>
#include <tarnlog/logger.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_commands.h>
#include <tarnwick/table/table_parts.h>
#include <uiclock/schedule_once.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarnwick::table {

namespace {

constexpr long long MAX_SAVED_SCORE = 200;

// The texts are picked now, but the popup opens 0.1 s later from the lambda's own copies, so
// nothing refers to the caller's strings by then. With no popup hook this does nothing.
void warn(const std::function<void(const QString&, const QString&)>& open_warning_popup,
          const std::string& chinese_title, const std::string& english_title,
          const std::string& chinese_text, const std::string& english_text) {
  if (!open_warning_popup) return;
  const QString title = qtext(game::pick(chinese_title, english_title));
  const QString text = qtext(game::pick(chinese_text, english_text));
  uiclock::schedule_once([open_warning_popup, title, text] { open_warning_popup(title, text); },
                         0.1);
}

}  // namespace

SaveRecord save_record(const nlohmann::ordered_json& snapshot, int total_attack_score) {
  SaveRecord record;
  const auto* id = tarnjson::member(snapshot, "game_state_id");
  // The type is tested before the read because get<std::string>() throws on a JSON value of
  // another type.
  if (id && id->is_string() && !id->get<std::string>().empty())
    record.game_state_id = id->get<std::string>();
  // Only the upper end is bounded: 230 is stored as 200, 85 stays 85.
  record.game_state_total_score = std::min<long long>(total_attack_score, MAX_SAVED_SCORE);
  return record;
}

void save_game_state_local(GameScreen& root, std::function<void(SaveOutcome)> on_done) {
  const auto taken = TableParts::round(root).with([](const shell::RoundState& r) {
    // The total of the snapshot's own moment, not one that counts the trick after it.
    return std::pair(r.game_state, r.game_state_total_score);
  });
  // Named, not bound: clang refuses to capture a structured binding.
  const auto& snapshot = taken.first;
  const auto score = taken.second;
  if (!snapshot) {
    TARN_LOG_WARN("No game state to save.");
    return;
  }
  const SaveRecord record = save_record(*snapshot, score);
  // Holds copies of on_done and the popup hook, since the save may finish after this function has
  // returned.
  const auto told = [on_done, warning = root.hooks().open_warning_popup](SaveOutcome outcome) {
    if (outcome == SaveOutcome::no_connection)
      warn(warning, "没有连接网络", "No Network Connection", "无法保存游戏状态。",
           "Unable to save game state.");
    if (outcome == SaveOutcome::not_saved)
      warn(warning, "保存失败", "Save Failed", "游戏没有保存，上次保存的游戏仍然可用。",
           "The game was not saved; your last saved game is kept.");
    if (on_done) on_done(outcome);
  };
  const auto& save = root.hooks().save_game;
  // False both when the hook is empty and when it could not start the save; on_done then gets its
  // outcome right here.
  const bool started = save && save(snapshot, record, told);
  if (!started && on_done) on_done(SaveOutcome::not_saved);
}

void auto_play_toggle(GameScreen& root, QObject* instance) {
  const bool before =
      TableParts::round(root).with([](const shell::RoundState& r) { return r.is_auto_play; });
  auto* button = qobject_cast<widgetry::Label*>(instance);
  TARN_LOG_INFO("AUTO PLAY HANDLER CALLED, instance={}, is_auto_play={}",
                button != nullptr ? button->text().toStdString() : std::string("None"),
                before ? "True" : "False");
  TARN_LOG_INFO("Toggling auto play from {} to {}", before ? "True" : "False",
                before ? "False" : "True");
  // The flip and the read of the new value share one `with`, so `now` is what this press produced
  // even if the round changed since `before` was read; `before` serves only the log.
  const bool now = TableParts::round(root).with([](shell::RoundState& r) {
    r.is_auto_play = !r.is_auto_play;
    return r.is_auto_play;
  });
  const std::string caption = game::language_text(now ? "manual_button_text" : "auto_button_text");
  // The root's own button gets its caption through the root's setter, any other label directly. An
  // instance that is not a Label became null at the cast.
  if (button == TableParts::widgets(root).auto_play_button) {
    root.set_button_text(game::TableButton::auto_play, caption);
  } else if (button != nullptr) {
    button->set_text(qtext(caption));
  }
  root.set_button_disabled(game::TableButton::history, now);
}

}  // namespace tarnwick::table
