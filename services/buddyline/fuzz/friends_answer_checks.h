// The calls of the friends service the answer targets make, each with the result its contract
// names for the answer it met: a listing succeeds exactly on status 200 with a record whose lists
// have the expected types, and gives those lists; an action succeeds exactly on a 2xx with a JSON
// or empty body; a failure gives the server's error record, or its status and text. Every record
// given can be written out again. Shared by the loopback and the scripted targets.
#pragma once

#include <services/backendlink/fuzz/expected_answer.h>
#include <services/buddyline/buddyline.h>

#include <functional>
#include <vector>

namespace buddyline::fuzzing {

using FriendsCall = std::function<void(const backendlink::fuzzing::AnswerSeen&, Buddyline&)>;

const std::vector<FriendsCall>& friends_calls();

}  // namespace buddyline::fuzzing
