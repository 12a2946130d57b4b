/*
 * Each constructor has build_table assemble the whole tree for its kind of table, keeps the result
 * in `root` and adds it to the screen. The two single-player constructors differ in where the root
 * comes from.
 */
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/screens/table_screens.h>

namespace tarnwick::screens {

SinglePlayerScreen::SinglePlayerScreen(const ScreenContext& ctx, const TableHandlers& handlers,
                                       const QString& name, QWidget* parent)
    : table::TableScreen(name, parent) {
  root = build_table(ctx, TableKind::single_player, handlers);
  add_widget(root);
}

SinglePlayerScreen::SinglePlayerScreen(const ScreenContext& ctx, const TableHandlers& handlers,
                                       table::GameScreen* made)
    : table::TableScreen("single_player") {
  // Passing `made` on has the tree built on that root, so what was wired to it beforehand stays
  // attached.
  root = build_table(ctx, TableKind::single_player, handlers, made);
  add_widget(root);
}

MultiPlayerScreen::MultiPlayerScreen(const ScreenContext& ctx, const TableHandlers& handlers,
                                     const QString& name, QWidget* parent)
    : table::TableScreen(name, parent) {
  root = build_table(ctx, TableKind::multi_player, handlers);
  add_widget(root);
}

}  // namespace tarnwick::screens
