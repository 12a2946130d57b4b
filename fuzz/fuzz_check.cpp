/*
 * Prints the broken expectation to stderr, then ends the process with abort.
 */
#include <fuzz/fuzz_check.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
