// The tests' one way into a table root's widgets and layers, which the root keeps to itself:
// tests read what the table shows and press its buttons through these.
#pragma once

#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_widgets.h>

namespace tarnwick::table {

struct GameScreenTestAccess {
  static TableWidgets& widgets(GameScreen& root) { return root; }
  static HandFan* hand_fan(GameScreen& root) { return root.hand_fan; }
  static CardLayer* card_layer(GameScreen& root) { return root.card_layer; }
};

namespace testing {

inline TableWidgets& widgets_of(GameScreen& root) { return GameScreenTestAccess::widgets(root); }
inline TableWidgets& widgets_of(GameScreen* root) { return widgets_of(*root); }
inline HandFan* hand_fan_of(GameScreen& root) { return GameScreenTestAccess::hand_fan(root); }
inline HandFan* hand_fan_of(GameScreen* root) { return hand_fan_of(*root); }
inline CardLayer* card_layer_of(GameScreen& root) { return GameScreenTestAccess::card_layer(root); }
inline CardLayer* card_layer_of(GameScreen* root) { return card_layer_of(*root); }

}  // namespace testing

}  // namespace tarnwick::table
