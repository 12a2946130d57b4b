// The per-input leak check of libFuzzer runs whenever an input's allocations and frees do not
// match, which the HTTP layer's threads make true of every input: it would scan the whole heap
// each time. The process's own leak check at its end stays.
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char no_per_input_leak_check[] = "-detect_leaks=0";
  bool given = false;
  for (int i = 0; i < *argc; ++i)
    given = given || std::string_view((*argv)[i]).rfind("-detect_leaks=", 0) == 0;
  for (int i = 0; i < *argc; ++i) {
    args.push_back((*argv)[i]);
    if (i == 0 && !given) args.push_back(no_per_input_leak_check);
  }
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size() - 1);
  *argv = args.data();
  return 0;
}
