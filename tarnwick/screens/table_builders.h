// The builders of the table's regions, in the order a table screen's constructor calls them, and
// the small helpers they share. Each builder stores its widgets under their names in the table's
// widgets, which the root takes once the whole tree is built.
#pragma once

#include <tarnwick/screens/screen_context.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_widgets.h>

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::screens {

enum class TableKind { single_player, multi_player };

// Width or height the toolkit gives a widget that has neither a size hint nor a size of its own.
inline constexpr int DEFAULT_WIDGET_SIZE = 100;

// Helpers.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
QString qtext(const std::string& text);
// An empty label that only takes room.
widgetry::Label* spacer(const char* name, std::optional<double> size_x,
                        std::optional<double> size_y);
// The picture `file` (a plain file name) of an asset folder; the blank picture, with a warning,
// when it is missing.
QString picture(const std::filesystem::path& folder, std::string_view file,
                const ScreenContext& ctx);

// Records popup widgets: made, not placed.
void build_records_widgets(table::GameScreen& root, table::TableWidgets& w,
                           const ScreenContext& ctx);
// Command columns: the help column, the four right-hand columns (single-player screen) or the
// start, chat and leave columns (multiplayer screen).
widgetry::BoxLayout* build_help_box(table::GameScreen& root, table::TableWidgets& w,
                                    const ScreenContext& ctx, const TableHandlers& handlers);
void build_command_columns(table::GameScreen& root, table::TableWidgets& w,
                           const ScreenContext& ctx, TableKind kind, const TableHandlers& handlers);
// Status boxes: called, trump, score.
void build_status_boxes(table::TableWidgets& w, const ScreenContext& ctx);
// One seat panel, registered in the per-seat lists under local player number `seat`.
widgetry::BoxLayout* build_seat_panel(table::TableWidgets& w, const ScreenContext& ctx, int seat);
// One trick box, entry `seat` of player_trick_box.
widgetry::FloatLayout* build_trick_box(table::TableWidgets& w, int seat);
// The bottom pile with its card back, and the message bar.
widgetry::FloatLayout* build_bottom_pile(table::GameScreen& root, table::TableWidgets& w,
                                         const ScreenContext& ctx);
widgetry::GridLayout* build_message_bar(table::TableWidgets& w, const ScreenContext& ctx);
// The calling column with the action buttons.
widgetry::GridLayout* build_calling_column(table::GameScreen& root, table::TableWidgets& w,
                                           const ScreenContext& ctx, TableKind kind,
                                           const TableHandlers& handlers);
// The bottom bar: the hand area, a spacer and the own seat.
widgetry::GridLayout* build_bottom_bar(table::TableWidgets& w, const ScreenContext& ctx);

// The whole tree on `root` (a new one when null), in the table's order (top bar, top trick box,
// middle row, own trick box, message bar, calling column, bottom bar), and the language list;
// the root takes the widgets at the end. The buttons bind to `handlers`.
table::GameScreen* build_table(const ScreenContext& ctx, TableKind kind,
                               const TableHandlers& handlers, table::GameScreen* root = nullptr);

}  // namespace tarnwick::screens
