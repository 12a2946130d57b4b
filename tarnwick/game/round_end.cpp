// The round's end: the bottom's points, the total, the result, the records with their popup, the
// progress for the server and the login reminder.
#include <tarnwick/game/round_messages.h>
#include <tarnwick/game/round_runner.h>
#include <tarnwick/game/round_scoring.h>
#include <tarnwick/game/server_port.h>

#include <rulewright/rules/scoring.h>
#include <tarnjson/whole_number.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/health_probe.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>

namespace tarnwick::game {

using shell::SoundSlot;

namespace {

// The round's total from the server's profile: its three score figures, when it holds them.
std::optional<int> profile_total(const nlohmann::json& profile) {
  // A missing key gives no figure, and one absent figure leaves the whole total empty, so a
  // half-filled profile is not scored.
  const auto figure = [&](const char* key) -> std::optional<std::int64_t> {
    const auto it = profile.find(key);
    if (it == profile.end()) return std::nullopt;
    return tarnjson::whole_number_in(*it, 0, 1000);
  };
  const auto table = figure("table_score");
  const auto bottom = figure("bottom_score");
  const auto length = figure("last_trick_length");
  // The limit of 30 bounds the doubling: 1000 * 2^30 is about 1.07e12, which fits 64 bits but not
  // an int, so the result is then cut to int's maximum.
  if (!table || !bottom || !length || *length > 30) return std::nullopt;
  return static_cast<int>(std::min<std::int64_t>(
      rulewright::calculate_total_score(*table, *bottom, static_cast<int>(*length)),
      std::numeric_limits<int>::max()));
}

// The hand-over of the records update, from the GUI thread to the round's.
struct RecordsDone {
  // The callback fills the update under the mutex and the round's poll copies it under the same
  // one. The struct is shared, so a callback that comes after a stopped round has left still
  // writes into live memory.
  std::mutex mutex;
  std::optional<RecordsUpdate> update;
};

}  // namespace

// Must run once per round: the stored trick points are replaced by the total below, so a second
// pass would count the bottom again. Returns false when the stop cuts a wait short, and
// is_game_over is then not set here.
bool RoundRunner::round_end() {
  const bool signed_in = app_.session.get().IS_LOGGED_IN;
  with_round([](shell::RoundState& r) { r.is_showing_bottom = 2; });
  // A copy, so replacing total_attack_score further down does not change the trick points in r.
  shell::RoundState r = round();
  view_.update_bottom_display(0.1, 2, r.bottom_cards);
  if (!pacer_.sleep(0.5)) return false;

  const RoundScore score = score_round(r.total_attack_score, trick_winner_, r.attack_team,
                                       r.bottom_cards, r.trick_history);
  if (score.abnormal) TARN_LOG_WARN("Abnormal scores!");
  with_round([&](shell::RoundState& s) { s.total_attack_score = score.total; });
  bool progress_sent = false;
  if (signed_in) {
    // The flag is shared with the call, so it stays valid even if the call outlasts this function.
    // progress_sent needs both a call that ran and a value in its answer.
    auto sent = std::make_shared<std::atomic<bool>>(false);
    const bool ran = call_server(
        services_.server, pacer_.stop_token(),
        [sent, progress = progress_record(score.progress)](backendlink::Backendlink& api) {
          *sent = api.update_game_progress(progress).has_value();
        });
    progress_sent = ran && sent->load();
    if (ran && !pacer_.sleep(1)) return false;
  }

  view_.set_disabled(TableButton::auto_play, true);
  view_.set_disabled(TableButton::play, true);
  view_.update_score_display(score.total);
  view_.clear_trick_display(1);
  const bool is_in_winning_team = user_wins(score.total, is_in_attack_team_);
  // The message goes by the score alone, the sound by the user's side: at a total of 80 an
  // attacker hears sound_won and a user on the host's side sound_lost, under the same message.
  view_.set_message(
      text(score.total >= WINNING_SCORE ? "protect_host_message_f" : "protect_host_message_s"));
  if (sound_effect_on()) sound(is_in_winning_team ? SoundSlot::sound_won : SoundSlot::sound_lost);

  // Starts with the total computed here, which stays in use when the profile does not come or
  // lacks a figure.
  RoundRecordsInput input{is_in_winning_team, is_1v3_, score.total, std::nullopt};
  // The server's figures count only when it has taken this round's progress.
  if (progress_sent) {
    auto answer = std::make_shared<std::optional<nlohmann::json>>();
    const bool ran =
        call_server(services_.server, pacer_.stop_token(),
                    [answer](backendlink::Backendlink& api) { *answer = api.get_data_profile(); });
    // The answer has no lock of its own, so it is read only when call_server reports that the call
    // ran.
    const std::optional<nlohmann::json> profile = ran ? *answer : std::nullopt;
    const std::optional<int> total = profile ? profile_total(*profile) : std::nullopt;
    if (total) {
      input.total_score = *total;
      input.server_records = shell::records_from_profile(*profile);
    } else {
      TARN_LOG_INFO("Failed to load profile. Cannot update player records to server.");
    }
  }
  if (pacer_.stop_requested()) return false;
  auto done = std::make_shared<RecordsDone>();
  view_.update_player_records(input, [done](RecordsUpdate update) {
    std::lock_guard lock(done->mutex);
    done->update = update;
  });
  RecordsUpdate update;
  // Tests at once and then every 0.05 s. The copy is taken under the lock, so the popup and the
  // celebrations below work on a value the callback cannot change.
  const bool updated = pacer_.wait_until(
      [&] {
        std::lock_guard lock(done->mutex);
        if (done->update) update = *done->update;
        return done->update.has_value();
      },
      0.05);
  if (!updated) return false;
  // The popup opens on the records this round gave, so nothing in it changes while it is read.
  view_.open_records_popup(0.1, is_in_winning_team);
  view_.update_records_popup(0.1, update);
  // A second for the popup to come up, one for it to be read before the round goes on.
  if (!pacer_.sleep(1) || !pacer_.sleep(1)) return false;

  const auto celebrate = [&](bool title) {
    if (title) {
      view_.show_title_up_img(0.1, true);
    } else {
      view_.show_level_up_img(0.1, true);
    }
    if (sound_effect_on()) {
      const SoundSlot result = is_in_winning_team ? SoundSlot::sound_won : SoundSlot::sound_lost;
      // The result's sound is stopped first so that it does not play over the level-up sound.
      if (view_.sound_loaded(result)) view_.stop_sound(result);
      if (view_.sound_loaded(SoundSlot::sound_level_up))
        view_.play_sound(SoundSlot::sound_level_up);
    }
    if (title) {
      view_.show_title_up_img(2, false);
    } else {
      view_.show_level_up_img(1.5, false);
    }
  };
  // With both flags set, the level image is shown and hidden before the title image.
  if (update.is_level_up) celebrate(false);
  if (update.is_title_level_up) celebrate(true);

  // The counts are raised and copied in one step, so the message and the reminder test use the
  // same values. The reminder count rises in signed-in rounds too.
  const shell::SessionState session = app_.session.with([](shell::SessionState& s) {
    ++s.num_rounds_played;
    ++s.register_reminder_count;
    return s;
  });
  view_.set_message(rounds_played_message(chinese(), session.num_rounds_played));

  // Tests the fresh copy, not signed_in: a user who signed in since the start of this function has
  // the records sent although no progress was.
  if (session.IS_LOGGED_IN) {
    const bool connected = services_.is_connected
                               ? services_.is_connected()
                               : shell::is_connected(app_.send, app_.facts.endpoints.SITE_BASE_URL);
    if (connected && app_.service_host) {
      TARN_LOG_INFO("Updating player records on server...");
      // The record is built on this thread and moved into the call. The update's own result is not
      // looked at, so a refused update still lets the round finish.
      const bool ran =
          call_server(services_.server, pacer_.stop_token(),
                      [records = backendlink::Body(shell::to_record(app_.player_records.get()))](
                          backendlink::Backendlink& api) { api.update_game_progress(records); });
      if (ran && !pacer_.sleep(1)) return false;
    }
  } else if (session.register_reminder_count >= shell::REGISTER_REMINDER_ROUNDS) {
    // The reminder and the sign-in popup come once the records popup has been closed.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    view_.after_records_popup([closed] { closed->store(true); });
    // A stop during this wait leaves the reminder count raised, since it returns to 0 only after
    // the sign-in popup, so the reminder stays due.
    if (!pacer_.wait_until([&] { return closed->load(); }, 0.05)) return false;
    const std::string title = pick("登录提醒", "Login Reminder");
    const std::string message =
        pick("创建免费账号，登录后，\n您的游戏经验将保存在服务器，\n可在不同设备间同步。",
             "By creating a free account and logging in, \nyour game experience will be saved on "
             "the server, \nand can be synchronized across different devices.");
    view_.set_disabled(TableButton::new_game, true);
    view_.set_message(pick("提醒注册登录...", "showing login reminder ..."));
    view_.open_warning_popup(0.1, title, message, true);
    view_.set_message(pick("打开登录窗口...", "opening login window ..."));
    view_.open_login_popup(5);
    view_.set_message("");
    view_.set_disabled(TableButton::new_game, false);
    app_.session.with([](shell::SessionState& s) { s.register_reminder_count = 0; });
  }
  // Set last, after the server calls and popups, so the state does not show the round as over
  // while this function still waits.
  with_round([](shell::RoundState& s) { s.is_game_over = true; });
  return true;
}

}  // namespace tarnwick::game
