// The trick-history command of the single-player screen: a popup that offers how many of the
// latest finished tricks to see again, then the replay: at once on a worker after the round is
// over, else by a request the round's thread serves at its next play.
#pragma once

#include <rulewright/rules/trick.h>

#include <vector>

namespace widgetry {
class Popup;
}

namespace tarnwick::table {

class GameScreen;

// The counts offered for `num_tricks` tricks: 1, 4, 7, ... up to it, and it last.
std::vector<int> trick_history_choices(int num_tricks);

// The history button's handler for the table `table`, which replays the tricks; returns the
// popup it opened (owned by the window).
widgetry::Popup* show_trick_history(GameScreen& table);

}  // namespace tarnwick::table
