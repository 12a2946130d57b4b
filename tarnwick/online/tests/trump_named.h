// The trump names the online table's tests write as their texts.
#pragma once

#include <tarnwick/online/trump_name.h>

#include <string_view>

namespace tarnwick::online {

// The name of a suit or joker that the test knows to be one.
inline TrumpName trump_named(std::string_view text) { return TrumpName::of(text).value(); }

}  // namespace tarnwick::online
