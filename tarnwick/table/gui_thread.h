// Running the table's work on the GUI thread, which owns the widgets: at once when the caller is
// on it, else at its next turn through the GUI clock (calls from one thread keep their order).
#pragma once

#include <functional>

namespace tarnwick::table {

bool on_gui_thread();
void on_gui(std::function<void()> work);

}  // namespace tarnwick::table
