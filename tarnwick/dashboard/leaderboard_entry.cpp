// The leaderboard: the server's list fetched on a worker, checked, and laid over the table in the
// leaderboard panel; the dashboard closes once the server has answered.
#include <services/backendlink/answer_fields.h>
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/leaderboard/leaderboard_panel.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <widgetry/font_family.h>
#include <widgetry/hints.h>

namespace tarnwick::dashboard {

namespace {

// An answer that is not an object counts as an error. In an object, a missing or null "error", an
// empty string and false mean success; a value of another type, even the number 0, is taken as an
// error.
bool has_error(const nlohmann::json& answer) {
  if (!answer.is_object()) return true;
  const auto error = answer.find("error");
  if (error == answer.end() || error->is_null()) return false;
  if (error->is_string()) return !error->get_ref<const std::string&>().empty();
  if (error->is_boolean()) return error->get<bool>();
  return true;
}

}  // namespace

// The request runs on a worker and the second lambda handles its answer. Each way out of that
// lambda, and a failed start, dismisses the dashboard, which is why the two buttons disabled here
// are not enabled again.
void Dashboard::open_leaderboard_panel(bool is_around_me) {
  shell::AppState& app = state_;
  // Read once before the worker starts, so the number asked for and the number the panel cuts to
  // are the same.
  const int num_to_show = leaderboard_size(*app.game.get().game_params);
  for (auto* button : {leaderboard_button_.data(), around_me_button_.data()}) {
    if (button != nullptr) button->setDisabled(true);
  }
  report(texts::LOADING_LEADERBOARD.in(chinese_));
  // The answer's callback holds this pointer, which keeps the dashboard alive until the answer has
  // been handled, even if it is closed meanwhile.
  auto self = shared_from_this();
  const bool started = backendlink::run_async(
      [state = &state_, num_to_show, is_around_me] {
        backendlink::Backendlink* api = state->api_client;
        if (api == nullptr) return backendlink::failure_record("Failed to fetch leaderboard.");
        return api->get_leaderboard(num_to_show, is_around_me);
      },
      [self, num_to_show](backendlink::Json answer) {
        if (has_error(answer)) {
          show_message(self->hooks_, texts::LOAD_FAILED.in(self->chinese_));
          self->dismiss();
          return;
        }
        const auto results = answer.find("results_by_category");
        // has_error has already refused answers that are not objects, so find() is valid on this
        // one.
        if (results == answer.end() || !leaderboard_ui::has_results(*results)) {
          show_message(self->hooks_, texts::DATA_EMPTY.in(self->chinese_));
          self->dismiss();
          return;
        }
        shell::AppState& state = self->state_;
        leaderboard_ui::PanelLook look;
        look.button = self->look_.button_color;
        look.text = self->look_.bn_text_color;
        look.avatar_folder = QString::fromStdString(state.facts.avatar_path.string());
        look.default_avatar = QString::fromStdString(shell::avatar_files_default()[0]);
        // The panel has no parent yet and belongs to this callback until add_widget; the two early
        // returns below must delete it themselves.
        auto* panel = new leaderboard_ui::LeaderBoardPanel(*results, num_to_show, self->language_,
                                                           self->profile_.my_user_id, look);
        const auto& board = panel->leaderboard();
        if (board.entries_left_out > 0 || board.categories_left_out > 0) {
          TARN_LOG_WARN("Leaderboard entries left out: {} entries, {} categories",
                        board.entries_left_out, board.categories_left_out);
        }
        // has_results accepts an answer such as {"level": []}, or one in which no entry is valid.
        // Only the checked board tells that nothing is left to show.
        if (board.empty()) {
          delete panel;
          show_message(self->hooks_, texts::DATA_EMPTY.in(self->chinese_));
          self->dismiss();
          return;
        }
        widgetry::set_pos_hint(panel, widgetry::CENTERED);
        widgetry::set_size_hint(panel, self->phone_ ? 0.8 : 0.5, 0.85);
        panel->set_font_name(widgetry::default_font_family());
        panel->set_font_sp(table::table_sizes().font_size);
        panel->set_least_sizes(state.facts.sizes.MIN_FONT_SIZE,
                               state.facts.sizes.MIN_BUTTON_HEIGHT);
        self->dismiss();
        // The table is looked up now, not when the request began, because it may have gone while
        // the server was answering.
        table::GameScreen* root = settings::shown_root(self->hooks_.shown_table);
        if (root == nullptr) {
          delete panel;
          return;
        }
        // Clears the loading text reported at the start.
        show_message(self->hooks_, "");
        root->add_widget(panel);
      });
  // The failure is told here because no worker is running to bring an answer.
  if (!started) {
    show_message(hooks_, texts::LOAD_FAILED.in(chinese_));
    dismiss();
  }
}

}  // namespace tarnwick::dashboard
