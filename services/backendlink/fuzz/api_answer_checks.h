// The calls of the API client the answer targets make, each with the result its contract names for
// the answer it met: the server's record or the call's failure record, the tokens stored only from
// a whole sign-in answer, the kept profile only from a successful update. Shared by the target
// that answers through a loopback server and the one that scripts Qt's replies.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/backendlink/fuzz/expected_answer.h>
#include <services/backendlink/fuzz/held_tokens.h>

#include <functional>
#include <vector>

namespace backendlink::fuzzing {

using ApiCall = std::function<void(const AnswerSeen&, Backendlink&, HeldTokens&)>;

const std::vector<ApiCall>& api_calls();

}  // namespace backendlink::fuzzing
