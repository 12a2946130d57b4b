// Prepares Qt's own logging before any Qt object exists: Qt's messages go into the "tarnwick"
// logger at or above one level (debug in a DEBUG build, else warning), never to a console or file
// of Qt's own.
#pragma once

#include <spdlog/common.h>

namespace kv_bootstrap {

struct ToolkitLogging {
  spdlog::level::level_enum level = spdlog::level::warn;
};

ToolkitLogging toolkit_logging_for(bool debug);

// Chooses the settings apply() installs; may be called again later (the level is read per message).
void configure(const ToolkitLogging& settings);

// Installs the Qt message handler. Idempotent.
void apply();

// Puts Qt's previous message handler back (tests).
void restore();

}  // namespace kv_bootstrap
