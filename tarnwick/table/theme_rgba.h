// A theme colour of the settings as the widgets take it.
#pragma once

#include <tarnwick/shell/themes.h>
#include <widgetry/rgba.h>

namespace tarnwick::table {

inline widgetry::Rgba rgba_of(const shell::Rgba& c) { return {c[0], c[1], c[2], c[3]}; }

}  // namespace tarnwick::table
