// The game's entry point. The window and the table are not built yet.
#include <cstdio>

int main() {
  std::puts("Tarnwick: the game window is not built yet; try 'make bench' for the card rules.");
  return 0;
}
