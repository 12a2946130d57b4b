// The debounce module of the screens: bind_debounced_once(widget, event name, handler, seconds),
// which is widgetry's own.
#pragma once

#include <widgetry/debounce.h>

namespace utils_debounce {

using widgetry::bind_debounced_once;

}  // namespace utils_debounce
