// The game server's answers as the API client reads them, on the fast path: the first byte chooses
// the call, the next ones the answer's whole exchange (scripted_world.h), which scripted Qt replies
// play below the HTTP client. Each call gives the result its contract names for the answer it met
// (api_answer_checks.h): the server's answer when it came whole from the request's own origin
// within the cap, otherwise the offline record its failure names.
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <services/backendlink/fuzz/api_answer_checks.h>
#include <services/backendlink/fuzz/scripted_world.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace backendlink::fuzzing;
  fuzz::log_to_nowhere();
  ScriptedWorld& world = scripted_world();
  fuzz::Input input(data, size);
  const ApiCall& call = api_calls()[input.choice(api_calls().size())];
  play_scripted(world, input, [&](const AnswerSeen& seen) {
    call(seen, *world.client.api, world.client.tokens);
  });
  return 0;
}
