// Whole seconds since the Unix epoch, the fraction cut off: the "ts" of a channel's address.
#pragma once

#include <cstdint>

namespace livewire {

std::int64_t system_unix_seconds();

}  // namespace livewire
