// The game's entry point.
#include <tarnwick/app/program.h>

int main(int argc, char** argv) { return tarnwick::app::run_program(argc, argv); }
