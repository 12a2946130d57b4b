// The "user" of the tests and tools that drive the real table: at a burial the user buries what a
// computer host would, through the table's handler; at the first turn the user turns auto play on,
// as its button does. GUI thread.
#pragma once

#include <tarnwick/table/game_screen.h>

namespace tarnwick::game::testing {

void act_as_the_user(table::GameScreen* root);

}  // namespace tarnwick::game::testing
