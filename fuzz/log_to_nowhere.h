// Sends every log line of the program's logger, at every level, into a sink that formats it and
// keeps nothing: the log lines of outside input are built as in the program, at no cost in output.
#pragma once

namespace fuzz {

void log_to_nowhere();

}  // namespace fuzz
