/*
 * Builds the top bar's columns of command buttons from constant tables, one ColumnPlan per column
 * and one ButtonPlan per button. command_column makes the box and calls command_button for what
 * goes in it; command_button sets caption, colours and starting state and binds the handler. Both
 * store the new widget through a pointer to a TableWidgets member, so the plan's row decides where
 * the widget is found later. build_help_box returns its column, while build_command_columns leaves
 * its boxes in `w`, from where build_table puts them into the bar.
 */
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/screens/table_handlers.h>

#include <variant>

namespace tarnwick::screens {

namespace {

using Command = TableHandlers::Command TableHandlers::*;
using RootCommand = TableHandlers::RootCommand TableHandlers::*;
using ButtonSlot = widgetry::RoundedButton* table::TableWidgets::*;
using BoxSlot = widgetry::BoxLayout* table::TableWidgets::*;
using LabelSlot = widgetry::Label* table::TableWidgets::*;

// How a button takes the theme's text colour: as the colour shown at creation, or stored so
// that it survives later changes.
enum class TextColour { shown, stored };
// Its start: enabled, disabled, or disabled until the user is signed in.
enum class Start { enabled, disabled, signed_in };

// The rows below fill this struct by position, so a field that is moved or inserted here has to be
// moved or inserted in every row as well.
struct ButtonPlan {
  const char* name;
  ButtonSlot slot;
  const char* text_key;
  TextColour colour;
  // The button's handler: a command, or a command of the table's root.
  std::variant<Command, RootCommand> handler;
  double debounce;
  Start start;
};

// A column of two: a button above another button, or above a blank label.
struct ColumnPlan {
  const char* name;
  BoxSlot slot;
  double size_x;
  ButtonPlan top;
  std::optional<ButtonPlan> bottom;
  // Used when `bottom` is empty. Such a row must give both the name and the slot, because the slot
  // is written through without a null check.
  const char* blank_name = nullptr;
  LabelSlot blank_slot = nullptr;
};

// What a table's command buttons are built with: their root and the screen's handlers.
struct Commands {
  table::GameScreen& root;
  const TableHandlers& handlers;
};

// Makes one button from its plan, stores it in its slot and returns it without a parent; the
// caller has to add it to a box.
widgetry::RoundedButton* command_button(table::TableWidgets& w, const ButtonPlan& plan,
                                        const ScreenContext& ctx, const Commands& commands) {
  std::string text = ctx.text(plan.text_key);
  // The login button is recognised by its slot, not by its name. For a signed-in user it takes the
  // logout caption, but its handler stays the one in the plan, so that handler serves both cases.
  if (plan.slot == &table::TableWidgets::login_button && ctx.is_logged_in)
    text = ctx.text("logout_button_text");
  auto* button = named(new widgetry::RoundedButton(qtext(text)), plan.name);
  widgetry::set_size_hint(button, 1.0, 0.45);
  button->set_font_size(table::table_sizes().font_size);
  // A long caption (another language, a narrow window) shrinks rather than being cut.
  button->set_fit_width(true);
  // One of these two setters runs per button. The stored form is used by the save and history
  // buttons, the two that start disabled.
  if (plan.colour == TextColour::shown) button->set_color(ctx.bn_text_color);
  if (plan.colour == TextColour::stored) button->set_text_color(ctx.bn_text_color);
  button->set_bg_color(ctx.button_color);
  if (plan.start == Start::disabled) button->setDisabled(true);
  // Decided once from the context's snapshot: a later sign-in does not reach this line, so
  // enabling the button then is up to other code.
  if (plan.start == Start::signed_in) button->setDisabled(!ctx.is_logged_in);
  // The variant holds a pointer to a handler member, not the handler itself. `**command` reads as
  // `.*` applied to `*command`: get_if gives the address of the member pointer, which is then
  // applied to the handlers. A root command is bound together with the root.
  if (const auto* command = std::get_if<Command>(&plan.handler)) {
    bind_command(button, commands.handlers.**command, plan.debounce);
  } else {
    bind_root_command(button, commands.root, commands.handlers.*std::get<RootCommand>(plan.handler),
                      plan.debounce);
  }
  w.*plan.slot = button;
  return button;
}

widgetry::BoxLayout* command_column(table::TableWidgets& w, const ColumnPlan& plan,
                                    const ScreenContext& ctx, const Commands& commands) {
  auto* box = named(new widgetry::BoxLayout(widgetry::Orientation::vertical), plan.name);
  box->set_spacing(ctx.gap());
  widgetry::set_size_hint(box, plan.size_x, 1.0);
  w.*plan.slot = box;
  box->add_widget(command_button(w, plan.top, ctx, commands));
  if (plan.bottom) {
    box->add_widget(command_button(w, *plan.bottom, ctx, commands));
  } else {
    // The blank takes the same 0.45 height hint as a button, so the button above it gets the same
    // share of the column as in a column of two buttons.
    auto* blank = named(new widgetry::Label(), plan.blank_name);
    widgetry::set_size_hint(blank, 1.0, 0.45);
    w.*plan.blank_slot = blank;
    box->add_widget(blank);
  }
  return box;
}

using G = table::TableWidgets;
using H = TableHandlers;
constexpr auto shown = TextColour::shown;
constexpr auto stored = TextColour::stored;

const ColumnPlan HELP_COLUMN = {
    "help_box",
    &G::help_box,
    0.08,
    {"help_button", &G::help_button, "help_label_text", shown, &H::open_help_popup, 2,
     Start::enabled},
    ButtonPlan{"friend_button", &G::friend_button, "friend_label_text", shown,
               &H::initialize_friend_panel, 2, Start::signed_in}};

// build_table adds these four boxes to the bar by member and gives the grid 11 columns: help,
// three status boxes, spacer, seat, spacer and these four. A column added here also needs an entry
// in that list and a higher count.
const ColumnPlan SINGLE_PLAYER_COLUMNS[] = {
    {"new_box",
     &G::new_box,
     0.075,
     {"new_button", &G::new_button, "new_button_text", shown, &H::start_new_game, 10,
      Start::enabled},
     ButtonPlan{"load_button", &G::load_button, "load_button_text", shown, &H::load_game, 10,
                Start::signed_in}},
    {"save_box",
     &G::save_box,
     0.075,
     {"save_button", &G::save_button, "save_button_text", stored, &H::save_game_state_local, 2,
      Start::disabled},
     ButtonPlan{"settings_button", &G::settings_button, "settings_button_text", shown,
                &H::open_settings_popup, 2, Start::enabled}},
    {"history_box",
     &G::history_box,
     0.1,
     {"history_button", &G::history_button, "history_button_text", stored, &H::show_trick_history,
      5, Start::disabled},
     ButtonPlan{"language_button", &G::language_button, "language_button_text", shown,
                &H::change_gui_language, 3, Start::enabled}},
    {"login_box",
     &G::login_box,
     0.1,
     {"login_button", &G::login_button, "login_button_text", shown, &H::open_login_popup, 5,
      Start::enabled},
     ButtonPlan{"dashboard_button", &G::dashboard_button, "dashboard_button_text", shown,
                &H::initialize_dashboard, 5, Start::signed_in}},
};

// Each row has one button above a blank label. With three status boxes, a spacer, the seat and a
// second spacer, these three make up the 9 columns build_table gives the multiplayer grid.
const ColumnPlan MULTI_PLAYER_COLUMNS[] = {
    {"start_box",
     &G::start_box,
     0.075,
     {"start_button", &G::start_button, "start_button_text", shown, &H::start_new_game_multiplayer,
      10, Start::enabled},
     std::nullopt,
     "start_label",
     &G::start_label},
    // The chat button is enabled explicitly.
    {"chat_box",
     &G::chat_box,
     0.1,
     {"chat_button", &G::chat_button, "chat_button_text", shown, &H::open_chat_popup, 5,
      Start::enabled},
     std::nullopt,
     "chat_label",
     &G::chat_label},
    {"leave_box",
     &G::leave_box,
     0.1,
     {"leave_button", &G::leave_button, "leave_button_text", shown, &H::on_leave_table, 5,
      Start::enabled},
     std::nullopt,
     "leave_label",
     &G::leave_label},
};

}  // namespace

widgetry::BoxLayout* build_help_box(table::GameScreen& root, table::TableWidgets& w,
                                    const ScreenContext& ctx, const TableHandlers& handlers) {
  return command_column(w, HELP_COLUMN, ctx, {root, handlers});
}

void build_command_columns(table::GameScreen& root, table::TableWidgets& w,
                           const ScreenContext& ctx, TableKind kind,
                           const TableHandlers& handlers) {
  const Commands commands{root, handlers};
  if (kind == TableKind::single_player) {
    // The returned box is dropped on purpose: it is already stored in its slot of `w`.
    for (const auto& column : SINGLE_PLAYER_COLUMNS) command_column(w, column, ctx, commands);
  } else {
    for (const auto& column : MULTI_PLAYER_COLUMNS) command_column(w, column, ctx, commands);
  }
}

}  // namespace tarnwick::screens
