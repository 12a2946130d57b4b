/*
 * Turns a constant table of rows into tour steps and starts them on the overlay after a short
 * delay. Each row names a table widget, the panel's side and the text in two languages; the steps
 * built from it look their widget up only when asked, through a guarded pointer to the table.
 * Starting goes through start_tour_on, which checks the overlay's type, then
 * start_single_player_tour, which replaces the overlay's earlier controllers once the delay is
 * over. The screen's table is read at that later moment, not at the call.
 */
#include <tarnlog/logger.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_screen.h>
#include <tarnwick/tour/single_player_tour.h>
#include <tarnwick/tour/tour_overlay.h>
#include <tarnwick/tour/window_rect.h>

#include <QPointer>

#include <algorithm>
#include <vector>

namespace tarnwick::tour {

namespace {

using table::GameScreen;

constexpr PanelLocation BELOW = PanelLocation::bottom;
constexpr PanelLocation ABOVE = PanelLocation::top;

// A widget's name as a template argument, so that each row's finder is a plain function.
template <std::size_t N>
struct Name {
  // The characters are held by value, because a string literal's address is not allowed as a
  // template argument. N includes the terminating zero, so text can be used as a C string.
  char text[N];
  constexpr Name(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT(*-explicit-*)
};

// Each name instantiates its own function, which fits the plain function pointer in
// SinglePlayerStep and needs no captured state.
template <Name name>
QWidget* pick(const GameScreen& root) {
  return root.part(name.text);
}

// Rows run in the order in which the tour shows them. A null finder marks the row that is outlined
// as a group of widgets; the array's size is part of the type that single_player_tour_table()
// returns, so adding a row means changing it in the header too.
constexpr std::array<SinglePlayerStep, 14> STEPS{{
    {"language_button", pick<"language_button">, BELOW, "Tap to change language.",
     "点击切换语言。"},
    {"new_button", pick<"new_button">, BELOW, "Tap to start a new game.", "点击开始新一局游戏。"},
    {"load_button", pick<"load_button">, BELOW, "Signed in: go on with a saved round.",
     "登录后可读取已保存的牌局，接着打。"},
    {"save_button", pick<"save_button">, BELOW,
     "Signed in: save this round to go on with it later.", "登录后可保存当前牌局，以后接着打。"},
    {"history_button", pick<"history_button">, BELOW,
     "View the trick history of the current round.", "查看当前这一局的出牌历史记录。"},
    {"called_box", pick<"called_box">, BELOW,
     "Shows the suit called by the host. The player with the other 7 of the same suit is the "
     "host's partner.",
     "显示庄家叫牌花色。有另外一张同花色7的玩家是庄家的队友。"},
    {"trump_box", pick<"trump_box">, BELOW,
     "Trump suit, if no anti-call, trump is same as called suit. If anti-called, trump is the "
     "final anti-called suit.",
     "主牌花色，如果没有反主，则与叫牌花色相同。如果有反主，由最终反主的花色决定。"},
    {"score_box", pick<"score_box">, BELOW,
     "Score of the attack team, only shown after host's partner is revealed.",
     "闲家队伍得分，只有在庄家队友明确身份后才显示。"},
    {"friend_button", pick<"friend_button">, BELOW, "Quick button to open friend panel.",
     "快捷按钮，打开好友面板。"},
    {"calling_buttons", nullptr, ABOVE, "When conditions allow, tap to call or anti-call.",
     "条件许可时，点击叫牌或反主。"},
    {"reselect_button", pick<"reselect_button">, ABOVE,
     "Tap to give up current selection and re-select cards.", "点击放弃当前的选牌，重新选牌。"},
    {"assign_button", pick<"assign_button">, ABOVE,
     "If you call or anti-call, tap to put down 8 cards to bottom.",
     "如果你叫牌或反主，点击放下8张底牌。"},
    {"play_button", pick<"play_button">, ABOVE,
     "Tap to play the selected card, selection must follow the patterns.",
     "点击打出你所选的牌，选牌需要遵循组合规则。"},
    {"auto_play_button", pick<"auto_play_button">, ABOVE,
     "Let the bot automatically select and play cards for you.", "交给系统帮你自动选牌和打牌。"},
}};

}  // namespace

const std::array<SinglePlayerStep, 14>& single_player_tour_table() { return STEPS; }

std::vector<TourStep> single_player_tour_steps(GameScreen* root, const std::string& language) {
  const bool chinese = language == "CHN";
  // The steps can outlive the table. A QPointer turns null when its object is destroyed, so the
  // finders below then report no target and do not touch a dead widget.
  const QPointer<GameScreen> table(root);
  std::vector<TourStep> steps;
  steps.reserve(STEPS.size());
  for (const SinglePlayerStep& row : STEPS) {
    TourStep step;
    step.text = QString::fromUtf8(chinese ? row.chinese : row.english);
    step.location = row.location;
    if (row.widget == nullptr) {
      step.get_rect = [table]() -> std::optional<widgetry::BoxF> {
        const GameScreen* r = table.data();
        if (r == nullptr) return std::nullopt;
        // Worked out at each call, so the rectangle follows the calling row as it is laid out at
        // that moment.
        return group_window_rect(r->calling_row());
      };
    } else {
      // The finder is copied out of the row, so the closure depends on the guarded table pointer
      // alone.
      step.get_widget = [table, widget = row.widget]() -> QWidget* {
        const GameScreen* r = table.data();
        return r != nullptr ? widget(*r) : nullptr;
      };
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

void start_single_player_tour(TourOverlay* overlay, table::TableScreen* screen,
                              const std::string& language) {
  if (overlay == nullptr || screen == nullptr) return;
  // The screen may go away during the delay, so it is held weakly. The overlay is captured as a
  // plain pointer and is also the object the schedule is tied to, which drops the call if the
  // overlay goes first.
  const QPointer<table::TableScreen> target(screen);
  uiclock::schedule_once_for(
      overlay,
      [overlay, target, language] {
        const table::TableScreen* shown = target.data();
        // The screen can be there without a table; the tour then does not start, and a tour
        // already running is left alone.
        if (shown == nullptr || shown->root == nullptr) return;
        overlay->set_language(language);
        // Collected before the new controller is made, so that the list cannot contain it and the
        // loop deletes just the earlier ones.
        const auto previous = overlay->findChildren<TourController*>(Qt::FindDirectChildrenOnly);
        auto* controller = new TourController(overlay);
        // The new controller has already taken the overlay, so the old ones are deleted without
        // disturbing it, and before the new tour starts.
        for (TourController* old : previous) delete old;
        controller->start(single_player_tour_steps(shown->root, language));
      },
      TOUR_START_DELAY);
}

QWidget* create_tour_overlay(const std::string& language) {
  auto* overlay = new TourOverlay(language);
  // Set once here, in pixels; it reaches the layout as the floor for the height of Skip and Next.
  overlay->set_min_button_height(shell::app_state().facts.sizes.MIN_BUTTON_HEIGHT);
  return overlay;
}

void start_tour_on(QWidget* overlay, table::TableScreen* screen, const std::string& language) {
  // The cast gives null both for a null widget and for one of another class, so either case ends
  // in the warning. When the screen is missing as well, the message names the overlay.
  auto* tour = qobject_cast<TourOverlay*>(overlay);
  if (tour == nullptr || screen == nullptr) {
    TARN_LOG_WARN("The tour cannot start: {}", tour == nullptr ? "no tour overlay" : "no table");
    return;
  }
  start_single_player_tour(tour, screen, language);
}

}  // namespace tarnwick::tour
