// What the loopback sign-in server makes of a request any program on this machine may send: the
// head as it arrives (the first byte chooses the language of the page), read by the server's own
// head reader and decided by its own rule. Only a GET of the callback carrying the attempt's state
// decides anything; every other request is answered 400 and the attempt waits on. The answer's
// length is the page's.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <tarnwick/signin/loopback_callback.h>
#include <tarnwick/signin/url_form.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::require;
using namespace tarnwick::signin;

constexpr std::string_view STATE = "Zq0-state-of-the-attempt_9";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool chinese = input.byte() & 1;
  const std::string head(input.rest());
  const auto line = parse_request_head(head);
  if (!line) return 0;
  require(!line->target.empty() && !line->method.empty(), "a request line has a method and target");
  const LoopbackDecision d = decide_loopback_request(line->target, STATE, chinese);

  const auto question = line->target.find('?');
  const bool callback = line->target.substr(0, question) == LOOPBACK_CALLBACK_PATH;
  const auto query = parse_query(question == std::string::npos
                                     ? std::string_view()
                                     : std::string_view(line->target).substr(question + 1));
  const auto state = query.find("state");
  const bool right_state = callback && state != query.end() && state->second == STATE;
  require(d.decided() == right_state, "only the attempt's state decides anything");
  require(d.status == 200 || d.status == 400, "the answer is 200 or 400");
  if (!right_state) require(d.status == 400, "a stray request is answered 400");
  if (d.code) require(!d.code->empty() && d.code == query.at("code"), "the code is the request's");
  if (d.error && query.count("error")) require(d.status == 200, "the provider's error is taken");

  const std::string answer = http_answer(d.status, d.page);
  require(answer.rfind("HTTP/1.1 " + std::to_string(d.status) + " ", 0) == 0, "the status line");
  require(answer.size() >= d.page.size() && answer.substr(answer.size() - d.page.size()) == d.page,
          "the page ends the answer");
  if (!d.page.empty()) {
    require(answer.find("Content-Length: " + std::to_string(d.page.size()) + "\r\n") !=
                std::string::npos,
            "the length is the page's");
  }
  return 0;
}
