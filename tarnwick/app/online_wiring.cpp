/*
 * Connects one online table to the application. The constructor fills a set of hooks with lambdas
 * that reach the screens, popups, messages and API client, builds the table from them, and then
 * routes the presence events to it; the button and panel handlers lead the other way, from the
 * screens into the table. At a round's end the score comes from the outcome, else from the
 * server's profile, else from the table's own count, and the records, sounds and pictures follow
 * on timers. Those delayed steps hold a weak pointer to a token owned by the wiring and test it
 * before they touch the application.
 */
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/online_wiring.h>
#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/dashboard/player_levels.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/online/game_screen_sink.h>
#include <tarnwick/online/payload_limits.h>
#include <tarnwick/online/popups/chat_popup.h>
#include <tarnwick/online/popups/join_request_popup.h>
#include <tarnwick/online/popups/popup_calls.h>
#include <tarnwick/online/popups/table_invite_popup.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_commands.h>
#include <tarnwick/table/table_hooks.h>

#include <services/backendlink/backendlink.h>
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <algorithm>

namespace tarnwick::app {

namespace {

using table::GameScreen;

// The lambdas given to the popup calls run this when they need the name, so they use the nickname
// set at that moment rather than the one from the popup's opening.
std::string nickname_now(shell::AppState& state) {
  return state.settings.get().params.nickname().value_or("Player");
}

// The attacking side's points as the server's profile counted them, when it holds them.
std::optional<std::int64_t> profile_score(const std::optional<nlohmann::json>& profile) {
  // No answer, or an answer that is not a JSON object, gives no score, and the caller then falls
  // back to the table's own points.
  if (!profile || !profile->is_object()) return std::nullopt;
  const auto number = [&](const char* key) -> std::optional<std::int64_t> {
    const auto it = profile->find(key);
    // A field that is absent or holds text, null or a fraction counts as missing; get on a text
    // would throw instead.
    if (it == profile->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
  };
  const auto table_score = number("table_score");
  const auto bottom_score = number("bottom_score");
  const auto last_trick = number("last_trick_length");
  // All three fields are needed: a sum made without one of them would pass for a real score.
  if (!table_score || !bottom_score || !last_trick) return std::nullopt;
  // The exponent is held to 0 to 10, which keeps the shift below defined and the factor at 1024 or
  // less.
  const std::int64_t doubled = std::clamp<std::int64_t>(*last_trick, 0, 10);
  // The bottom points count times two to the power of the last trick's length: with 60 at the
  // table, 10 in the bottom and a length of 2 the sum is 60 + 10 * 4 = 100, before the limit to
  // MAX_SCORE.
  return std::clamp<std::int64_t>(
      *table_score + std::clamp<std::int64_t>(*bottom_score, 0, 200) * (std::int64_t{1} << doubled),
      0, online::MAX_SCORE);
}

}  // namespace

// Answers the table's questions about language and wording from the application state at each
// call, so nothing is kept here that a language change would make stale.
class OnlineWiring::Texts : public online::OnlineTexts {
 public:
  explicit Texts(shell::AppState& state) : state_(state) {}
  bool chinese() const override { return state_.settings.get().language == "CHN"; }
  std::string text(const std::string& key) const override {
    return state_.texts.with([&](const shell::LanguageTexts& t) { return t.get_text(key); });
  }
  std::string suit_name(const std::string& suit) const override {
    return state_.texts.with([&](const shell::LanguageTexts& t) { return t.suit_name(suit); });
  }

 private:
  shell::AppState& state_;
};

// The order counts: texts_ exists before the table is built with it, the hooks are complete before
// they are moved in, and the presence handler comes last because it refers to the finished table.
OnlineWiring::OnlineWiring(DunmereApp& app)
    : app_(app), texts_(std::make_unique<Texts>(app.state())) {
  shell::AppState& state = app.state();
  online::OnlineTableHooks hooks;
  // Reads the pointer from the state at each call instead of keeping today's value, so the table
  // can also be given null.
  hooks.api = [&state] { return state.api_client; };
  hooks.before_enter = [&app, &state](std::function<void()> then) {
    // A running single-player game is saved before the table takes the screen, when it has come
    // far enough to have a state to save; the screen's switch stops it either way.
    const bool saved_state =
        state.round.with([](const shell::RoundState& r) { return r.game_state != nullptr; });
    if (!app.single_player().game().control().running() || !saved_state) {
      then();
      return;
    }
    // The outcome is ignored: a save that failed still lets the entry to the table go on.
    table::save_game_state_local(app.single_player_table(),
                                 [then = std::move(then)](table::SaveOutcome) { then(); });
  };
  hooks.switch_screen = [&app](bool to_multi, std::function<void()> done) {
    // The switch starts from the screen the user sees.
    GameScreen* from = app.shown_table().root();
    if (from == nullptr) from = &app.single_player_table();
    from->screen_switch(to_multi, std::move(done));
  };
  hooks.make_screen_sink =
      [&app](online::OnlineTable& t) -> std::unique_ptr<online::OnlineTableSink> {
    screens::MultiPlayerScreen* screen = app.multi_player_screen.data();
    // The sink is built on the dereferenced root, so without the screen or its root the table gets
    // no sink.
    if (screen == nullptr || screen->root == nullptr) return nullptr;
    return std::make_unique<online::GameScreenSink>(*screen->root, t);
  };
  hooks.warn = [&app, &state](const std::string& title, const std::string& message) {
    settings::open_warning_popup(state, &app.shown_table(), QString::fromStdString(title),
                                 QString::fromStdString(message));
  };
  hooks.show_message = [&app](const std::string& text) { app.show_table_message(text); };
  // The language is picked when a message is shown. The join-request hook keeps a copy of this
  // lambda, which refers only to the application and its state and so outlives this constructor.
  const auto show_text = [&app, &state](const online::TwoLanguageText& text) {
    app.show_table_message(text.in(state.settings.get().language == "CHN"));
  };
  hooks.show_invitation = [this, &state](const online::TableInvite& invite) {
    // may_open here and opened below use the same table id; that pairing is what turns away a
    // second invitation for a table whose popup is still open.
    if (!invitations_.may_open(invite.table_id)) {
      TARN_LOG_INFO("An invitation was not shown: one for its table, or enough others, are open.");
      return;
    }
    online::InviteAnswers answers;
    // The id is copied because the invitation is only a reference for this call, while the answer
    // comes later. The false enters the table as a guest, not as its host.
    answers.join = [this, id = invite.table_id] { table_->enter(id, false); };
    // Without an API client the decline answer stays unset, but the popup still opens and joining
    // still works.
    if (state.api_client != nullptr) {
      nlohmann::json host_id;
      // The host's id goes back in the JSON type it came in: "42" marked as a number is sent as
      // 42, unmarked as the text "42", and a missing id as null.
      if (invite.host_id && invite.host_id_is_number) {
        host_id = std::stoll(*invite.host_id);
      } else if (invite.host_id) {
        host_id = *invite.host_id;
      }
      answers.decline = online::decline_call(*state.api_client, invite.table_id, host_id,
                                             [&state] { return nickname_now(state); });
    }
    invitations_.opened(invite.table_id,
                        online::on_table_invite_popup(settings::popup_look(state),
                                                      QString::fromStdString(invite.host_name),
                                                      std::move(answers)));
  };
  hooks.show_join_request = [this, &state, show_text](const online::JoinRequest& request) {
    // Unlike an invitation, a join request can only be answered through the server, so without a
    // client there is no popup at all.
    if (state.api_client == nullptr) return;
    if (!join_requests_.may_open(request.requester_nickname)) {
      TARN_LOG_INFO(
          "A join request was not shown: one of its requester, or enough others, are open.");
      return;
    }
    // Registered under the requester's nickname, not the request's id, so a repeated request by
    // the same player counts as a duplicate while the first popup is open.
    join_requests_.opened(
        request.requester_nickname,
        online::on_join_request_popup(
            settings::popup_look(state), QString::fromStdString(request.requester_nickname),
            online::respond_call(*state.api_client, request.request_id), show_text));
  };
  hooks.show_results = [this](const online::RoundOutcome& outcome) { show_results(outcome); };
  table_ = std::make_unique<online::OnlineTable>(std::move(hooks), *texts_);
  if (state.ws_mgr) state.ws_mgr->set_on_event(presence_events_for(*table_));
}

// The presence handler refers to the table, so it is taken away first. The explicit reset ends the
// table while the popup lists and the token still exist; left to member order, they would go
// before it.
OnlineWiring::~OnlineWiring() {
  if (shell::AppState& state = app_.state(); state.ws_mgr) state.ws_mgr->set_on_event({});
  table_.reset();
}

void OnlineWiring::add_commands(screens::TableHandlers& h) {
  shell::AppState& state = app_.state();
  h.on_leave_table = [this](QObject*) { table_->leave(); };
  // The table's own check of the press comes first; its decisions then reach the online table.
  h.calling_trump = [](GameScreen& root, QObject* b, int suit_ind) {
    root.calling_trump(b, suit_ind);
  };
  h.start_new_game_multiplayer = [this](QObject*) { start_game(); };
  h.open_chat_popup = [this, &state](QObject*) {
    // Before a table has an id there is no chat to address, and the press does nothing.
    const auto& id = table_->state().table_id;
    if (!id || state.api_client == nullptr) return;
    online::open_chat_popup(
        settings::popup_look(state),
        online::chat_call(*state.api_client, *id, [&state] { return nickname_now(state); }),
        [this, &state](const online::TwoLanguageText& text) {
          app_.show_table_message(text.in(state.settings.get().language == "CHN"));
        });
  };
}

void OnlineWiring::add_hooks(table::TableHooks& hooks) {
  hooks.on_enter_table = [this](std::optional<std::string> table_id, bool is_host,
                                const nlohmann::json& together_list) {
    table_->enter(std::move(table_id), is_host, together_list);
  };
  hooks.on_join_requested = [this](const std::string& table_id) {
    table_->ask_to_join(table_id, nickname_now(app_.state()));
  };
}

void OnlineWiring::start_game() {
  if (!table_->can_start()) return;
  // The online start is handed over as a callback, so it waits for the single-player game to reach
  // that point instead of running beside it.
  app_.single_player().game().start_new_game_multiplayer([this] { table_->start_game(); });
}

GameScreen* OnlineWiring::multi_player_root() const {
  screens::MultiPlayerScreen* screen = app_.multi_player_screen.data();
  return screen != nullptr ? screen->root : nullptr;
}

// Runs the round's end as a timeline. The sound plays at once and the records popup opens after
// 0.1 s; the award runs when a score is known, which may be after a server answer, and its popup
// update and pictures are timed from the award, not from the round's end.
void OnlineWiring::show_results(const online::RoundOutcome& outcome) {
  shell::AppState& state = app_.state();
  const bool chinese = state.settings.get().language == "CHN";
  const bool won = outcome.is_in_winning_team;
  // A weak pointer, because a shared one in a waiting lambda would keep the token alive and the
  // test would never fail.
  const std::weak_ptr<int> alive = alive_;
  // The table shown when each step runs, none once this wiring is gone.
  const auto shown_root = [this, alive]() -> GameScreen* {
    return alive.lock() ? app_.shown_table().root() : nullptr;
  };
  uiclock::schedule_once(
      [this, alive, shown_root, &state, won] {
        if (alive.lock())
          app_.records_popups().open(state, shown_root(), won, state.settings.get().language);
      },
      0.1);
  if (GameScreen* root = multi_player_root())
    root->play_sound(won ? shell::SoundSlot::sound_won : shell::SoundSlot::sound_lost);
  // The records are kept whenever the answer comes; the table is drawn on while this wiring lives.
  const auto award = [this, alive, shown_root, &state, outcome, chinese, won](std::int64_t score) {
    // A user count outside 1 to MAX_USERS is moved to the nearer bound, so 0 counts as 1.
    const dashboard::RoundAward a = dashboard::update_player_records(
        state, won, outcome.is_1v3, score, std::clamp(outcome.num_user, 1, online::MAX_USERS));
    if (alive.lock()) {
      app_.show_table_message(dashboard::exp_award_message(a.exp_award, chinese));
      // A level or a title reached takes over from the round's own sound.
      if (GameScreen* root = multi_player_root(); root && (a.is_level_up || a.is_title_level_up)) {
        // `won` picks the same slot here as at the start of the sound above, so the sound stopped
        // is the one that was started.
        root->stop_sound(won ? shell::SoundSlot::sound_won : shell::SoundSlot::sound_lost);
        root->play_sound(shell::SoundSlot::sound_level_up);
      }
    }
    // Scheduled outside the test above, since the wiring may also end during the delay; each step
    // tests the token when it is due.
    uiclock::schedule_once(
        [this, alive, shown_root, &state, a] {
          if (!alive.lock()) return;
          dashboard::update_records_popup(state, shown_root(), a.is_level_up, a.is_title_level_up);
          if (GameScreen* root = multi_player_root()) root->update_bottom_display(1, {});
          if (a.is_level_up) app_.records_popups().show_picture(shown_root(), false, true);
          if (a.is_title_level_up) app_.records_popups().show_picture(shown_root(), true, true);
        },
        1.1);
    // Both delays count from the award, like the 1.1 s before: the level picture's second call
    // comes 1.4 s after its first, the title's 1.9 s after.
    if (a.is_level_up)
      uiclock::schedule_once(
          [this, alive, shown_root] {
            if (alive.lock()) app_.records_popups().show_picture(shown_root(), false, false);
          },
          2.5);
    if (a.is_title_level_up)
      uiclock::schedule_once(
          [this, alive, shown_root] {
            if (alive.lock()) app_.records_popups().show_picture(shown_root(), true, false);
          },
          3.0);
    if (backendlink::Backendlink* api = state.api_client) {
      // The job holds its own copy of the records, as the award is gone by the time it runs. The
      // answer is dropped, so the records kept locally do not depend on it.
      backendlink::Body records(shell::to_record(a.records));
      backendlink::run_async([api, records] { return api->update_game_progress(records); },
                             [](std::optional<backendlink::Json>) {});
    }
  };
  if (outcome.total_score) {
    award(std::clamp<std::int64_t>(*outcome.total_score, 0, online::MAX_SCORE));
    return;
  }
  // Without the server's score the profile is read first; the table's own points stand in.
  const std::int64_t own = table_->state().round.total_attack_score.value_or(0);
  backendlink::Backendlink* api = state.api_client;
  if (api == nullptr) {
    award(own);
    return;
  }
  // The callback owns copies of the award and the fallback score, since this function has long
  // returned by then.
  backendlink::run_async([api] { return api->get_data_profile(); },
                         [award, own](std::optional<backendlink::Json> profile) {
                           const auto score = profile_score(profile);
                           if (!score)
                             TARN_LOG_WARN(
                                 "Failed to load profile. Cannot update player records to "
                                 "server.");
                           award(score.value_or(own));
                         });
}

std::function<void(const livewire::PresenceEvent&)> presence_events_for(
    online::OnlineTable& table) {
  // The table is held by reference, so the handler must be removed before the table ends, as the
  // wiring's destructor does.
  return [&table](const livewire::PresenceEvent& event) { table.on_presence_event(event); };
}

}  // namespace tarnwick::app
