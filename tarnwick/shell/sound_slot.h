// The application's ten sound slots: the background music and nine effects. Apart from the
// sounds themselves, so that code which only asks for an effect knows no sound device.
#pragma once

#include <cstddef>

namespace tarnwick::shell {

enum class SoundSlot {
  bg_music,
  sound_deal_cards,
  sound_call,
  sound_anti_call,
  sound_won,
  sound_lost,
  sound_level_up,
  sound_tractor,
  sound_flush,
  sound_play_card,
};
inline constexpr std::size_t SOUND_SLOT_COUNT = 10;

}  // namespace tarnwick::shell
