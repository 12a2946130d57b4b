// The game's sound effects, by their keys ("deal", "call", "anti_call", "won", "lost",
// "level_up", "tractor", "flush", "play_card"), and its looping background music.
#pragma once

#include <string_view>
#include <vector>

namespace assetgen {

// Mono samples at SAMPLE_RATE; an unknown key throws std::invalid_argument.
std::vector<float> sound_effect(std::string_view key);

// About twenty seconds of gentle music in C major whose end runs on into its start.
std::vector<float> background_music();

}  // namespace assetgen
