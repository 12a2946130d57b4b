// The server's answers as the friends service reads them, through the API client and the whole
// HTTP layer, Qt's parser included (the first byte chooses the call, the second the status, the
// third the form of the head, the rest is the body); the results are those friends_answer_checks.h
// names.
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <services/backendlink/fuzz/api_world.h>
#include <services/buddyline/fuzz/friends_answer_checks.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace backendlink::fuzzing;
  fuzz::log_to_nowhere();
  ApiWorld& world = api_world();
  static buddyline::Buddyline friends(*world.client.api);
  fuzz::Input input(data, size);
  const auto& calls = buddyline::fuzzing::friends_calls();
  const auto& call = calls[input.choice(calls.size())];
  const SentAnswer sent = next_answer(world, input);
  if (!sent.arrives()) {
    check_cut_short(world.client);
    return 0;
  }
  call([&sent]() -> const Answer& { return sent.answer; }, friends);
  return 0;
}
