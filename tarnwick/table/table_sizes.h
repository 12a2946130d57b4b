// The table's sizes (font, cards, overlap steps, scales), rewritten on every window resize: the
// window's, the same for both table screens. GUI thread only (checked in debug builds).
#pragma once

#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/shell/window_resize.h>

namespace tarnwick::table {

// The card pictures of the bottom pile and the trick boxes are this much smaller than a card.
inline constexpr double CARD_DISPLAY_SCALE = shell::SizeConstants{}.CARD_DISPLAY_SCALE;

shell::TableSizes& table_sizes();

}  // namespace tarnwick::table
