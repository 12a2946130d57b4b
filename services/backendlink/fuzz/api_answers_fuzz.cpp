// The game server's answers as the API client reads them: every input is one answer (the first
// byte chooses the call, the second the status, the third the form of the head, the rest is the
// body) that a loopback server sends through the whole HTTP layer, Qt's parser included. Each
// call gives the result its contract names for that answer (api_answer_checks.h); an answer cut
// short gives the offline record and changes no token.
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <services/backendlink/fuzz/api_answer_checks.h>
#include <services/backendlink/fuzz/api_world.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace backendlink::fuzzing;
  fuzz::log_to_nowhere();
  ApiWorld& world = api_world();
  fuzz::Input input(data, size);
  const ApiCall& call = api_calls()[input.choice(api_calls().size())];
  const SentAnswer sent = next_answer(world, input);
  if (!sent.arrives()) {
    check_cut_short(world.client);
    return 0;
  }
  world.client.tokens.hold();
  call([&sent]() -> const Answer& { return sent.answer; }, *world.client.api, world.client.tokens);
  return 0;
}
