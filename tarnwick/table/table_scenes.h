// Moments of a single-player round staged on the shown table without a round behind them, for
// the program's screenshot mode: "deal" (part of the hand dealt, card backs flying to the seats,
// calling open), "selection" (a full hand with a raised selection, the play button open),
// "calling" (the whole hand dealt, the calling buttons of the suits it holds a trump-rank card
// of) and "trick" (a finished trick in the four boxes, the host and the scores).
#pragma once

#include <string_view>
#include <vector>

namespace tarnwick::table {

const std::vector<std::string_view>& table_scene_names();

class GameScreen;

// Stages `scene` on `root`; false when there is no such scene. A staged flight is under way: the
// picture is to be taken within a few frames.
bool stage_table_scene(GameScreen& root, std::string_view scene);

}  // namespace tarnwick::table
