/*
 * Keeps the shown screen in a QPointer, so once that widget is destroyed screen() and root() give
 * null instead of a dangling pointer; show() takes no ownership and accepts null.
 */
#include <tarnwick/table/shown_table.h>
#include <tarnwick/table/table_screen.h>

#include <QPointer>

namespace tarnwick::table {

struct ShownTable::Shown {
  QPointer<TableScreen> screen;
};

ShownTable::ShownTable() : shown_(std::make_unique<Shown>()) {}

ShownTable::~ShownTable() = default;

void ShownTable::show(TableScreen* screen) { shown_->screen = screen; }

TableScreen* ShownTable::screen() const { return shown_->screen.data(); }

GameScreen* ShownTable::root() const {
  TableScreen* screen = shown_->screen.data();
  return screen != nullptr ? screen->root : nullptr;
}

}  // namespace tarnwick::table
