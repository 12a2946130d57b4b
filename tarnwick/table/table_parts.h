// What the table's operations share inside the table library: the state the root was handed
// (its round, settings and facts), the root's buttons by name, the window's size as the root has
// it, the picture paths.
#pragma once

#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_geometry.h>

#include <QString>

#include <string>
#include <string_view>

namespace tarnwick::table {

struct TableParts {
  static shell::AppState& state(const GameScreen& root) { return root.state_; }
  static shell::Guarded<shell::RoundState>& round(const GameScreen& root) {
    return root.state_.round;
  }
  static WindowSize window(const GameScreen& root) {
    return {static_cast<double>(root.width()), static_cast<double>(root.height())};
  }
  static bool is_mobile(const GameScreen& root) { return root.state_.facts.device.IS_MOBILE; }
  static void keep_layers_on_top(GameScreen& root) { root.keep_layers_on_top(); }
  // The root's widgets and its card layer, for the table's own helpers.
  static TableWidgets& widgets(GameScreen& root) { return root; }
  static const TableWidgets& widgets(const GameScreen& root) { return root; }
  static CardLayer& card_layer(GameScreen& root) { return *root.card_layer; }
  // The button of the root, or null when its screen has none.
  static widgetry::RoundedButton* button(GameScreen& root, game::TableButton b);
  // A file of the root's cards folder (the suit icons lie there too).
  static QString card_file(const GameScreen& root, std::string_view name);
  static QString empty_image(const GameScreen& root);
};

QString qtext(const std::string& text);

}  // namespace tarnwick::table
