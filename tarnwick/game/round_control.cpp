#include <tarnwick/game/round_control.h>
#include <uiclock/pacer.h>

namespace tarnwick::game {

bool RoundControl::sleep(double seconds) const { return widgetry::clock::sleep_for(seconds, stop); }

}  // namespace tarnwick::game
