// The program: the load, then the application between its start and exit lines, or the
// screenshot mode.
#pragma once

namespace tarnwick::app {

int run_program(int argc, char** argv);

}  // namespace tarnwick::app
