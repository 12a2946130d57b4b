// Start-up milestones for the start-up benchmark: with TARNWICK_STARTUP_TRACE set, each is
// written to standard error as "tarnwick-startup <event> <wall clock ns> <resident KiB> <CPU ms>"
// (the CPU time of the whole process so far, which a busy machine does not stretch).
#pragma once

namespace tarnwick::app {

void startup_trace(const char* event);

// The resident memory of the process in KiB (0 where it cannot be read).
long resident_kib();

}  // namespace tarnwick::app
