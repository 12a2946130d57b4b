/*
 * Builds two parts of the game table: the column of calling and action buttons, and the bottom bar
 * with the user's hand and own seat. Both store the widgets they make in the shared TableWidgets,
 * through which other code can reach them, and return the finished layout for the caller to place.
 * Buttons are bound to the handlers as they are made, and they start disabled, so something else
 * has to enable them.
 */
#include <assets/asset_names.h>
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/screens/table_handlers.h>
#include <uiclock/debounce.h>

namespace tarnwick::screens {

namespace {

// One debounce value serves all the buttons of the column.
constexpr double CALLING_DEBOUNCE = 0.5;

widgetry::RoundedButton* action_button(const char* name, const char* text_key, double size_x,
                                       const ScreenContext& ctx) {
  auto* button = named(new widgetry::RoundedButton(qtext(ctx.text(text_key))), name);
  widgetry::set_size_hint(button, size_x, 1.0);
  button->set_font_size(table::table_sizes().font_size);
  // A long caption (another language, a narrow window) shrinks rather than being cut.
  button->set_fit_width(true);
  button->set_text_color(ctx.bn_text_color);
  button->set_bg_color(ctx.button_color);
  // No press should count before the game reaches a point where the action applies.
  button->setDisabled(true);
  return button;
}

}  // namespace

widgetry::GridLayout* build_calling_column(table::GameScreen& root, table::TableWidgets& w,
                                           const ScreenContext& ctx, TableKind kind,
                                           const TableHandlers& handlers) {
  const bool single = kind == TableKind::single_player;
  // One column for each button: six for calling plus reselect, assign and play make 9, and auto
  // play makes 10 in single player. A new button needs this number raised.
  w.calling_layout = named(new widgetry::GridLayout(single ? 10 : 9), "calling_layout");
  w.calling_layout->set_padding(widgetry::Padding::all(ctx.gap()));
  w.calling_layout->set_spacing(ctx.gap());
  widgetry::set_size_hint(w.calling_layout, 0.6, ctx.bands().calling_layout);
  widgetry::set_pos_hint(w.calling_layout, widgetry::PosHint().with_center_x(0.5).with_y(0.25));

  for (int i = 0; i < 6; ++i) {
    const auto n = static_cast<std::size_t>(i);
    auto* button = new widgetry::ImageButton();
    button->setObjectName(QStringLiteral("calling_button_%1").arg(i));
    widgetry::set_size_hint(button, 0.06, 1.0);
    button->setDisabled(true);
    button->set_source(picture(ctx.card_path, assets::SUIT_ICON_FILES[n], ctx));
    w.calling_buttons[n] = button;
    // The index is captured by value because the loop variable is gone by the time the button is
    // pressed. It tells the shared handler which button was used, and an empty handler makes the
    // press do nothing.
    bind_root_command(
        button, root,
        [call = handlers.calling_trump, i](table::GameScreen& target, QObject* instance) {
          if (call) call(target, instance, i);
        },
        CALLING_DEBOUNCE);
    w.calling_layout->add_widget(button);
  }
  w.reselect_button = action_button("reselect_button", "reselect_button_text", 0.2, ctx);
  bind_root_command(w.reselect_button, root, handlers.reselect_cards, CALLING_DEBOUNCE);
  w.assign_button = action_button("assign_button", "assign_button_text", 0.2, ctx);
  bind_root_command(w.assign_button, root, handlers.confirm_assign, CALLING_DEBOUNCE);
  w.play_button = action_button("play_button", "play_button_text", 0.2, ctx);
  bind_root_command(w.play_button, root, handlers.confirm_play, CALLING_DEBOUNCE);
  // At the other kinds of table auto_play_button is not set here, so code that uses it has to
  // allow for that.
  if (single) {
    w.auto_play_button = action_button("auto_play_button", "auto_button_text", 0.25, ctx);
    bind_root_command(w.auto_play_button, root, handlers.auto_play_toggle, CALLING_DEBOUNCE);
  }
  w.calling_layout->add_widget(w.reselect_button);
  w.calling_layout->add_widget(w.assign_button);
  w.calling_layout->add_widget(w.play_button);
  if (single) w.calling_layout->add_widget(w.auto_play_button);
  return w.calling_layout;
}

widgetry::GridLayout* build_bottom_bar(table::TableWidgets& w, const ScreenContext& ctx) {
  w.bottom_bar = named(new widgetry::GridLayout(4), "bottom_bar");
  widgetry::set_size_hint(w.bottom_bar, 1.0, 0.2);
  w.bottom_bar->set_padding(widgetry::Padding::all(ctx.gap()));
  w.bottom_bar->set_spacing(ctx.gap());
  widgetry::set_pos_hint(w.bottom_bar, widgetry::PosHint().with_center_x(0.5).with_center_y(0.1));
  w.hand_layout = named(new widgetry::FloatLayout(), "hand_layout");
  widgetry::set_size_hint(w.hand_layout, 0.75, 1.0);
  widgetry::set_pos_hint(w.hand_layout, widgetry::CENTERED);
  widgetry::BoxLayout* own_seat = build_seat_panel(w, ctx, 0);
  // The order of adding sets the order in the bar: the hand first, then a gap, then the user's own
  // seat, which is local number 0.
  w.bottom_bar->add_widget(w.hand_layout);
  w.bottom_bar->add_widget(spacer("bottom_bar_spacer", 0.35, 1.0));
  w.bottom_bar->add_widget(own_seat);
  return w.bottom_bar;
}

}  // namespace tarnwick::screens
