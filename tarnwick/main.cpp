// The game's entry point.
#include <tarnwick/shell/program.h>

int main(int argc, char** argv) { return tarnwick::shell::run_program(argc, argv); }
