// The one modal notice of the application: a title, a message and an OK button. It closes by
// its button, by a touch outside, or by itself after a timer; whenever one closes, the newest
// notice's button (if still open) is enabled again and the table's message line says the user may
// go on.
// GUI thread only; another thread schedules the call through schedule_once.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <widgetry/rounded_button.h>

#include <QString>

namespace tarnwick::table {
class ShownTable;
}

namespace tarnwick::settings {

// Opens a new notice over the window and returns at once; several may be open, the newest on
// top. Colours, sizes and language are those of the moment. Its close is told on the message
// line of the table `shown` shows (none without one); `shown` outlives the notice.
void open_warning_popup(shell::AppState& state, const table::ShownTable* shown,
                        const QString& title = {}, const QString& message = {},
                        bool disable_button = false, double dismiss_timer = 20.0);

// The close handler of every notice.
void on_warning_close(shell::AppState& state, const table::ShownTable* shown);

// The OK button of the notice opened last; null before the first one and once it is gone.
widgetry::RoundedButton* warning_popup_OK();

}  // namespace tarnwick::settings
