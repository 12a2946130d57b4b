/*
 * Builds the popup for choosing how many recent tricks to see again and acts on the answer. The
 * content is either a message or a row with a spinner, followed by the confirm and cancel buttons.
 * Confirming stores the chosen count, then reads the round: a finished round is replayed on the
 * table from a copy of its latest tricks, and a running one gets its human player's event set. The
 * handlers outlive the function that makes them, so they hold the widgets through pointers that
 * turn null on deletion.
 */
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_parts.h>
#include <tarnwick/table/theme_rgba.h>
#include <tarnwick/table/trick_history.h>
#include <uiclock/debounce.h>
#include <widgetry/box_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/popup.h>
#include <widgetry/styled_spinner.h>

#include <QPointer>

namespace tarnwick::table {

namespace {

constexpr double BUTTON_DEBOUNCE = 2.0;

widgetry::Label* popup_label(const std::string& text, double size_x, double font_size) {
  auto* label = new widgetry::Label();
  label->set_text(qtext(text));
  label->set_font_size(font_size);
  label->set_halign(widgetry::HAlign::center);
  label->set_valign(widgetry::VAlign::middle);
  widgetry::set_size_hint(label, size_x, 1.0);
  return label;
}

}  // namespace

std::vector<int> trick_history_choices(int num_tricks) {
  std::vector<int> choices;
  for (int n = 1; n <= num_tricks; n += 3) choices.push_back(n);
  // With 8 tricks the loop gives 1, 4, 7 and this adds 8; with 7 the last is already there and is
  // not repeated. The test for more than zero comes first because back() on an empty vector is
  // undefined.
  if (num_tricks > 0 && choices.back() != num_tricks) choices.push_back(num_tricks);
  return choices;
}

widgetry::Popup* show_trick_history(GameScreen& table) {
  shell::AppState& app = TableParts::state(table);
  const QPointer<GameScreen> root(&table);
  const shell::TableSizes& sizes = table_sizes();
  const double font_size = sizes.font_size;
  const double spacing_size = app.facts.sizes.SPACING_SIZE;
  const int shown_max =
      app.game.with([](const shell::GameParams& g) { return g.tunables.NUM_TRICKS_TO_SHOW; });
  const auto finished = static_cast<int>(
      app.round.with([](const shell::RoundState& r) { return r.trick_history.size(); }));
  // With 10 finished tricks and a limit of 8, the popup offers at most 8.
  const int num_tricks = std::min(finished, shown_max);
  const bool chinese = game::chinese();

  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->setObjectName(QStringLiteral("trick_history_content"));
  const double spacing = widgetry::dp(spacing_size * sizes.scale);
  content->set_spacing(spacing);
  content->set_padding(widgetry::Padding::all(spacing));

  // Stays null when only a message is shown, which the confirm handler takes as nothing to replay.
  QPointer<widgetry::StyledSpinner> spinner;
  // An empty history is tested first, so its message wins even when the limit is also 0.
  if (finished == 0) {
    content->add_widget(
        popup_label(game::pick("没有记录可以显示。", "No tricks in history yet."), 1.0, font_size));
  } else if (shown_max == 0) {
    content->add_widget(popup_label(
        game::pick("请先激活账号再登录。", "Please activate your account then logging in."), 1.0,
        font_size));
  } else {
    auto* bar = new widgetry::GridLayout(3);
    bar->setObjectName(QStringLiteral("trick_history_bar"));
    widgetry::set_size_hint(bar, 1.0, 0.5);
    widgetry::set_pos_hint(bar, widgetry::CENTERED);
    // The two labels and the spinner's 0.1 add up to 0.9 in both languages; the split differs
    // because the Chinese text after the number is the longer part.
    const double first = chinese ? 0.45 : 0.65;
    const double second = chinese ? 0.35 : 0.15;
    bar->add_widget(
        popup_label(game::pick("你选择显示最近", "You chose to show recent"), first, font_size));
    QStringList values;
    for (int n : trick_history_choices(num_tricks)) values << QString::number(n);
    const shell::Settings look = app.settings.get();
    widgetry::SpinnerStyle style;
    style.dropdown_font_size = font_size;
    style.dropdown_height = widgetry::dp(2 * spacing_size * sizes.scale);
    style.dropdown_bg_color = rgba_of(look.button_color);
    style.dropdown_text_color = rgba_of(look.bn_text_color);
    // The starting text is the largest count, which is also the last of the values offered.
    spinner = new widgetry::StyledSpinner(QString::number(num_tricks), values, style);
    spinner->setObjectName(QStringLiteral("num_tricks_spinner"));
    spinner->set_font_size(font_size);
    widgetry::set_size_hint(spinner, 1.0, std::nullopt);
    spinner->resize(spinner->width(), static_cast<int>(style.dropdown_height));
    widgetry::set_pos_hint(spinner, widgetry::CENTERED);
    // The spinner has a fixed height, so this holder takes the grid cell and the spinner is
    // centred inside it.
    auto* anchor = new widgetry::FloatLayout();
    widgetry::set_size_hint(anchor, 0.1, 1.0);
    anchor->add_widget(spinner);
    bar->add_widget(anchor);
    bar->add_widget(popup_label(game::pick(" 条出牌记录。", " tricks."), second, font_size));
    content->add_widget(bar);
  }

  auto* buttons = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  widgetry::set_size_hint(buttons, 0.6, 0.5);
  buttons->set_spacing(widgetry::dp(spacing_size * 0.5 * sizes.scale));
  widgetry::set_pos_hint(buttons, widgetry::CENTERED);
  auto* confirm = new widgetry::RoundedButton(qtext(game::pick("确定", "Confirm")));
  confirm->setObjectName(QStringLiteral("trick_history_confirm"));
  auto* cancel = new widgetry::RoundedButton(qtext(game::pick("取消", "Cancel")));
  cancel->setObjectName(QStringLiteral("trick_history_cancel"));
  for (auto* b : {confirm, cancel}) {
    widgetry::set_size_hint(b, 0.45, 1.0);
    b->set_font_size(font_size);
    buttons->add_widget(b);
  }
  content->add_widget(buttons);

  auto* popup = new widgetry::Popup();
  popup->setObjectName(QStringLiteral("trick_history_popup"));
  popup->set_title(qtext(game::language_text("history_button_text")));
  popup->set_title_align(widgetry::HAlign::center);
  if (!app.facts.font_bold.empty()) popup->set_title_font(qtext(app.facts.font_bold));
  popup->set_title_size(font_size);
  popup->set_size_hint(0.34, 0.3);
  popup->set_content(content);
  QPointer<widgetry::Popup> guard(popup);
  // The handler keeps a reference to the application state, which must therefore outlive the
  // popup; the table may go away earlier, hence its guarded pointer.
  uiclock::bind_debounced_once(
      confirm, "on_release", uiclock::DebouncedHandler0([&app, guard, root, spinner, num_tricks] {
        if (!guard) return;
        widgetry::StyledSpinner* picker = spinner.data();
        if (num_tricks == 0 || picker == nullptr) {
          guard->dismiss();
          return;
        }
        const QString shown = picker->text();
        // An empty spinner text counts as the full number offered.
        const int chosen = shown.isEmpty() ? num_tricks : shown.toInt();
        // The count is stored before the event is set below, so whoever wakes on the event finds
        // the new value.
        app.game.with([chosen](shell::GameParams& g) { g.tunables.num_tricks_chosen = chosen; });
        // The round may have moved on while the popup was open, so the count is limited again by
        // the present history; otherwise the start iterator could fall before the beginning. With
        // 10 tricks and 4 chosen, the seventh to the tenth are copied. Returning copies lets the
        // code below work without going back to the shared state.
        const auto [over, tricks, human] = app.round.with([chosen](const shell::RoundState& r) {
          const auto count =
              std::min<std::size_t>(r.trick_history.size(), static_cast<std::size_t>(chosen));
          return std::tuple(r.is_game_over,
                            std::vector<rulewright::Trick>(
                                r.trick_history.end() - static_cast<std::ptrdiff_t>(count),
                                r.trick_history.end()),
                            r.human_player);
        });
        // When the round is still running and has no human player, nothing is requested and the
        // popup just closes.
        if (over) {
          if (root) root->trick_replay().start(*root, tricks);
        } else if (human) {
          human->ready_to_show_trick_history.set();
        }
        guard->dismiss();
      }),
      BUTTON_DEBOUNCE);
  // Cancelling leaves the previously stored count as it was.
  uiclock::bind_debounced_once(cancel, "on_release", uiclock::DebouncedHandler0([guard] {
                                 if (guard) guard->dismiss();
                               }),
                               BUTTON_DEBOUNCE);
  // Deletion is deferred to the event loop because dismissal can come from a handler of one of the
  // popup's own buttons, which must return first. A caller that keeps the returned pointer has to
  // expect it to dangle after dismissal.
  QObject::connect(popup, &widgetry::Popup::dismissed, popup, &QObject::deleteLater);
  popup->open();
  return popup;
}

}  // namespace tarnwick::table
