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

namespace tarnwick::shell {

namespace {

using table::GameScreen;

// The message line of the table the user sees.
// The table the online round is drawn on; null before the multiplayer screen is built.
GameScreen* multi_player_root() {
  DunmereApp* app = DunmereApp::get_running_app();
  screens::MultiPlayerScreen* screen = app != nullptr ? app->multi_player_screen.data() : nullptr;
  return screen != nullptr ? screen->root : nullptr;
}

std::string nickname_now(AppState& state) {
  return state.settings.get().params.nickname().value_or("Player");
}

// The attacking side's points as the server's profile counted them, when it holds them.
std::optional<std::int64_t> profile_score(const std::optional<nlohmann::json>& profile) {
  if (!profile || !profile->is_object()) return std::nullopt;
  const auto number = [&](const char* key) -> std::optional<std::int64_t> {
    const auto it = profile->find(key);
    if (it == profile->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
  };
  const auto table_score = number("table_score");
  const auto bottom_score = number("bottom_score");
  const auto last_trick = number("last_trick_length");
  if (!table_score || !bottom_score || !last_trick) return std::nullopt;
  const std::int64_t doubled = std::clamp<std::int64_t>(*last_trick, 0, 10);
  return std::clamp<std::int64_t>(
      *table_score + std::clamp<std::int64_t>(*bottom_score, 0, 200) * (std::int64_t{1} << doubled),
      0, online::MAX_SCORE);
}

}  // namespace

class OnlineWiring::Texts : public online::OnlineTexts {
 public:
  explicit Texts(AppState& state) : state_(state) {}
  bool chinese() const override { return state_.settings.get().language == "CHN"; }
  std::string text(const std::string& key) const override {
    return state_.texts.with([&](const LanguageTexts& t) { return t.get_text(key); });
  }
  std::string suit_name(const std::string& suit) const override {
    return state_.texts.with([&](const LanguageTexts& t) { return t.suit_name(suit); });
  }

 private:
  AppState& state_;
};

OnlineWiring::OnlineWiring(DunmereApp& app)
    : app_(app), texts_(std::make_unique<Texts>(app.state())) {
  AppState& state = app.state();
  online::OnlineTableHooks hooks;
  hooks.api = [&state] { return state.api_client; };
  hooks.before_enter = [&app, &state](std::function<void()> then) {
    // A running single-player game is saved before the table takes the screen, when it has come
    // far enough to have a state to save; the screen's switch stops it either way.
    const bool saved_state =
        state.round.with([](const RoundState& r) { return r.game_state != nullptr; });
    if (!app.single_player().game().control().running() || !saved_state) {
      then();
      return;
    }
    table::save_game_state_local(nullptr, [then = std::move(then)](table::SaveOutcome) { then(); });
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
    if (screen == nullptr || screen->root == nullptr) return nullptr;
    return std::make_unique<online::GameScreenSink>(*screen->root, t);
  };
  hooks.warn = [](const std::string& title, const std::string& message) {
    settings::open_warning_popup(QString::fromStdString(title), QString::fromStdString(message));
  };
  hooks.show_message = show_table_message;
  const auto show_text = [&state](const online::TwoLanguageText& text) {
    show_table_message(text.in(state.settings.get().language == "CHN"));
  };
  hooks.show_invitation = [this, &state](const online::TableInvite& invite) {
    if (!invitations_.may_open(invite.table_id)) {
      TARN_LOG_INFO("An invitation was not shown: one for its table, or enough others, are open.");
      return;
    }
    online::InviteAnswers answers;
    answers.join = [this, id = invite.table_id] { table_->enter(id, false); };
    if (state.api_client != nullptr) {
      nlohmann::json host_id;
      if (invite.host_id && invite.host_id_is_number) {
        host_id = std::stoll(*invite.host_id);
      } else if (invite.host_id) {
        host_id = *invite.host_id;
      }
      answers.decline = online::decline_call(*state.api_client, invite.table_id, host_id,
                                             [&state] { return nickname_now(state); });
    }
    invitations_.opened(
        invite.table_id,
        online::on_table_invite_popup(
            settings::popup_look(), QString::fromStdString(invite.host_name), std::move(answers)));
  };
  hooks.show_join_request = [this, &state, show_text](const online::JoinRequest& request) {
    if (state.api_client == nullptr) return;
    if (!join_requests_.may_open(request.requester_nickname)) {
      TARN_LOG_INFO(
          "A join request was not shown: one of its requester, or enough others, are open.");
      return;
    }
    join_requests_.opened(
        request.requester_nickname,
        online::on_join_request_popup(
            settings::popup_look(), QString::fromStdString(request.requester_nickname),
            online::respond_call(*state.api_client, request.request_id), show_text));
  };
  hooks.show_results = [this](const online::RoundOutcome& outcome) { show_results(outcome); };
  table_ = std::make_unique<online::OnlineTable>(std::move(hooks), *texts_);

  screens::TableHandlers& h = screens::table_handlers();
  h.on_leave_table = [this](QObject*) { table_->leave(); };
  h.calling_trump_multi = [](GameScreen& root, QObject* b, int suit_ind) {
    root.calling_trump(b, suit_ind);
  };
  h.start_new_game_multiplayer = [this, &app](QObject*) {
    // The round of the single-player table stops only for a start that can go out.
    if (!table_->can_start()) return;
    app.single_player().game().start_new_game_multiplayer([this] { table_->start_game(); });
  };
  h.open_chat_popup = [this, &state, show_text](QObject*) {
    const auto& id = table_->state().table_id;
    if (!id || state.api_client == nullptr) return;
    online::open_chat_popup(
        settings::popup_look(),
        online::chat_call(*state.api_client, *id, [&state] { return nickname_now(state); }),
        show_text);
  };
  table::TableHooks& table_hooks = table::table_hooks();
  table_hooks.on_enter_table = [this](std::optional<std::string> table_id, bool is_host,
                                      const nlohmann::json& together_list) {
    table_->enter(std::move(table_id), is_host, together_list);
  };
  table_hooks.on_join_requested = [this, &state](const std::string& table_id) {
    table_->ask_to_join(table_id, nickname_now(state));
  };
}

OnlineWiring::~OnlineWiring() {
  screens::TableHandlers& h = screens::table_handlers();
  h.on_leave_table = nullptr;
  h.calling_trump_multi = nullptr;
  h.start_new_game_multiplayer = nullptr;
  h.open_chat_popup = nullptr;
  table::table_hooks().on_enter_table = nullptr;
  table::table_hooks().on_join_requested = nullptr;
  table_.reset();
}

void OnlineWiring::show_results(const online::RoundOutcome& outcome) {
  AppState& state = app_.state();
  const bool chinese = state.settings.get().language == "CHN";
  const bool won = outcome.is_in_winning_team;
  widgetry::clock::schedule_once(
      [&state, won] { dashboard::open_records_popup(won, state.settings.get().language); }, 0.1);
  if (GameScreen* root = multi_player_root())
    root->play_sound(won ? SoundSlot::sound_won : SoundSlot::sound_lost);
  const auto award = [&state, outcome, chinese, won](std::int64_t score) {
    const dashboard::RoundAward a = dashboard::update_player_records(
        state, won, outcome.is_1v3, score, std::clamp(outcome.num_user, 1, online::MAX_USERS));
    show_table_message(dashboard::exp_award_message(a.exp_award, chinese));
    // A level or a title reached takes over from the round's own sound.
    if (a.is_level_up || a.is_title_level_up) {
      if (GameScreen* root = multi_player_root()) {
        root->stop_sound(won ? SoundSlot::sound_won : SoundSlot::sound_lost);
        root->play_sound(SoundSlot::sound_level_up);
      }
    }
    widgetry::clock::schedule_once(
        [a] {
          dashboard::update_records_popup(a.is_level_up, a.is_title_level_up);
          if (GameScreen* root = multi_player_root()) root->update_bottom_display(1, {});
          if (a.is_level_up) dashboard::show_records_picture(false, true);
          if (a.is_title_level_up) dashboard::show_records_picture(true, true);
        },
        1.1);
    if (a.is_level_up)
      widgetry::clock::schedule_once([] { dashboard::show_records_picture(false, false); }, 2.5);
    if (a.is_title_level_up)
      widgetry::clock::schedule_once([] { dashboard::show_records_picture(true, false); }, 3.0);
    if (backendlink::Backendlink* api = state.api_client) {
      backendlink::Body records(to_record(a.records));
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

void deliver_presence_event(const livewire::PresenceEvent& event) {
  if (DunmereApp* app = DunmereApp::get_running_app(); app != nullptr && app->online())
    app->online()->table().on_presence_event(event);
}

}  // namespace tarnwick::shell
