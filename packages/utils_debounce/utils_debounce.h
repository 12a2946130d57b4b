// The debounce module of the screens: bind_debounced_once(widget, event name, handler, seconds),
// which is the GUI clock's own (Qt Core only).
#pragma once

#include <uiclock/debounce.h>

namespace utils_debounce {

using uiclock::bind_debounced_once;

}  // namespace utils_debounce
