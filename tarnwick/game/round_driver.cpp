/*
 * Drives one round: checks the connection, resumes a saved round or starts a new one, then plays
 * tricks until a seat has no cards left, and closes the round. A phase that returns false ends
 * run() at once, so the phases after it are not entered. The helpers read settings, texts and
 * session anew at each call, so a change made during the round takes effect.
 */
#include <tarnwick/game/round_driver.h>
#include <tarnwick/game/round_runner.h>

#include <tarnlog/logger.h>
#include <tarnwick/shell/health_probe.h>

namespace tarnwick::game {

void play_game_with_gui(RoundServices& services, RoundPacer& pacer, int /*rounds*/) {
  RoundRunner(services, pacer).run();
}

RoundRunner::RoundRunner(RoundServices& services, RoundPacer& pacer)
    : services_(services), pacer_(pacer), app_(services.app), view_(services.view) {}

void RoundRunner::run() {
  // On every way out of the round, an error's included, the user can sign in again.
  struct LoginBack {
    RoundView& view;
    ~LoginBack() { view.set_disabled(TableButton::login, false); }
  } login_back{view_};

  // Disabled only once login_back exists, so each return from here on enables it again.
  view_.set_disabled(TableButton::login, true);
  TARN_LOG_INFO("------ Starting a new round. ------");
  // A check supplied by the services takes the place of the network probe.
  const bool connected = services_.is_connected
                             ? services_.is_connected()
                             : shell::is_connected(app_.send, app_.facts.endpoints.SITE_BASE_URL);
  if (pacer_.stop_requested()) return;
  if (!connected) {
    view_.set_message(
        pick("离线模式下无法享用一些功能。", "Some features are not available in offline mode."));
    if (!pacer_.sleep(0.5)) return;
  }
  // Saved hands in the round state mark a round restored from a save.
  const bool resumed = round().saved_hands.has_value();
  if (resumed ? !resume_phase() : !new_round()) return;
  prepare_tricks();
  for (;;) {
    const bool every_seat_holds_cards = !seats_[0].hand.empty() && !seats_[1].hand.empty() &&
                                        !seats_[2].hand.empty() && !seats_[3].hand.empty();
    if (!every_seat_holds_cards) break;
    if (pacer_.stop_requested()) return;
    // The snapshot comes before the trick, so it holds the hands as they are at its head.
    if (!take_snapshot() || !play_trick()) return;
  }
  if (!round_end()) return;
  round_close();
}

void RoundRunner::round_close() {
  view_.set_disabled(TableButton::login, false);
  view_.set_disabled(TableButton::save, true);
  view_.set_disabled(TableButton::reselect, true);
  TARN_LOG_INFO("==== Game over for this round. =====");
}

void RoundRunner::enable_save_and_load() {
  if (!app_.session.get().IS_LOGGED_IN) return;
  view_.set_disabled(TableButton::save, false);
  view_.set_disabled(TableButton::load, false);
}

bool RoundRunner::chinese() const { return app_.settings.get().language == "CHN"; }

std::string RoundRunner::pick(const char* chinese_text, const char* english_text) const {
  return chinese() ? chinese_text : english_text;
}

std::string RoundRunner::text(const char* key) const { return app_.texts.get().get_text(key); }

bool RoundRunner::sound_effect_on() const { return app_.settings.get().sound_effect_on; }

void RoundRunner::sound(shell::SoundSlot slot) {
  if (sound_effect_on() && view_.sound_loaded(slot)) view_.play_sound(slot);
}

// An unknown host reads as seat 0, which callers cannot tell from a real host there.
int RoundRunner::host() const { return round().host_player.value_or(0); }

}  // namespace tarnwick::game
