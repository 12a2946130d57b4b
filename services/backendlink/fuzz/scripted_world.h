// The answer targets' fast path: the API client over an HTTP layer whose network managers play
// scripted replies (services/http/fuzz), so every answer passes through the client's own reading
// (caps, status handling, redirects, JSON, records) with no socket and no HTTP parser below it.
// An input is read as an answer's whole exchange: the status, the head's headers and length, the
// redirects before it, the pieces the body arrives in and how it ends; after the call, the answer
// the call must have met follows from the script and the request that was sent.
#pragma once

#include <fuzz/fuzz_input.h>
#include <services/backendlink/fuzz/api_world.h>
#include <services/backendlink/fuzz/expected_answer.h>
#include <services/http/fuzz/scripted_answer.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backendlink::fuzzing {

struct ScriptedWorld {
  ScriptedWorld();

  std::shared_ptr<services::http::scripted::ScriptBoard> board;
  ClientWorld client;
};

ScriptedWorld& scripted_world();

// A script and what the target knows of it.
struct ScriptedExchange {
  services::http::scripted::ScriptedAnswer script;
  std::vector<bool> same_origin;        // per redirect: whether its target is the request's origin
  std::optional<std::size_t> declared;  // the final head's Content-Length
  bool hangs() const { return script.ending == services::http::scripted::Ending::hangs; }
};

// Reads an exchange from the input's front (four bytes of the head's choices, one more per
// redirect, the rest is the body), plays it from now on, and sets the client's time-out: short
// for an answer that hangs, so the client's own timer ends it at once.
ScriptedExchange next_exchange(ScriptedWorld& world, fuzz::Input& input);

// The answer the call must have met, from the script and the requests the call sent.
Answer answer_seen(const ScriptedExchange& exchange, ScriptedWorld& world);

// The whole turn of one input: the exchange, the call, and its answer asked for once.
template <typename Call>
void play_scripted(ScriptedWorld& world, fuzz::Input& input, const Call& call) {
  const ScriptedExchange exchange = next_exchange(world, input);
  world.client.tokens.hold();
  std::optional<Answer> seen;
  call([&]() -> const Answer& {
    if (!seen) seen = answer_seen(exchange, world);
    return *seen;
  });
}

}  // namespace backendlink::fuzzing
