// The close codes the game server ends a channel with. The managers carry them as their class
// constants (the table manager has no kick).
#pragma once

namespace livewire {

inline constexpr int CLOSE_KICKED = 4001;     // the account signed in elsewhere
inline constexpr int CLOSE_UNAUTH = 4401;     // not authenticated
inline constexpr int CLOSE_FORBIDDEN = 4403;  // access refused

}  // namespace livewire
