/*
 * Sleeps on the GUI clock under the round's stop token.
 */
#include <tarnwick/game/round_control.h>
#include <uiclock/pacer.h>

namespace tarnwick::game {

bool RoundControl::sleep(double seconds) const { return uiclock::sleep_for(seconds, stop); }

}  // namespace tarnwick::game
