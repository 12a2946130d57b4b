/*
 * Hands name and parent to the base screen; `root` stays null until set.
 */
#include <tarnwick/table/table_screen.h>

namespace tarnwick::table {

TableScreen::TableScreen(const QString& name, QWidget* parent) : widgetry::Screen(name, parent) {}

}  // namespace tarnwick::table
