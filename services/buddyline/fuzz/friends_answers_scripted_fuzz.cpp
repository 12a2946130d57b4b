// The server's answers as the friends service reads them, on the fast path: the first byte chooses
// the call, the next ones the answer's whole exchange (scripted_world.h), which scripted Qt replies
// play below the HTTP client; the results are those friends_answer_checks.h names.
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <services/backendlink/fuzz/scripted_world.h>
#include <services/buddyline/fuzz/friends_answer_checks.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace backendlink::fuzzing;
  fuzz::log_to_nowhere();
  ScriptedWorld& world = scripted_world();
  static buddyline::Buddyline friends(*world.client.api);
  fuzz::Input input(data, size);
  const auto& calls = buddyline::fuzzing::friends_calls();
  const auto& call = calls[input.choice(calls.size())];
  play_scripted(world, input, [&](const AnswerSeen& seen) { call(seen, friends); });
  return 0;
}
