/*
 * Sets up the client and server that live as long as the process, and turns fuzz input into the
 * answer to be served. next_answer gives the server and the returned expectation the same status
 * and body, so it must run before the API call whose result is compared.
 */
#include <fuzz/json_expectation.h>
#include <services/backendlink/fuzz/api_world.h>
#include <tarnjson/json_limits.h>

#include <fuzz/fuzz_check.h>

#include <array>
#include <chrono>

namespace backendlink::fuzzing {

ClientWorld::ClientWorld(const std::string& base_url, services::http::Options options)
    : http(std::make_shared<services::http::HttpClient>(std::move(options))),
      api(std::make_unique<Backendlink>(base_url, tokens, http, "en")) {
  // Longer than any loopback answer takes; a stuck one shows as libFuzzer's time-out.
  api->set_timeout(std::chrono::seconds(5));
}

ClientWorld::~ClientWorld() {
  // The API client goes before the HTTP layer it was given is stopped; both happen while the
  // QCoreApplication member still exists.
  api.reset();
  http->stop();
}

// The server is declared before the client, so its port is known here, and it is destroyed after
// the client.
ApiWorld::ApiWorld() : client(server.base_url(), {}) {}

ApiWorld& api_world() {
  static ApiWorld world;
  return world;
}

SentAnswer next_answer(ApiWorld& world, fuzz::Input& input) {
  static constexpr std::array<int, 14> STATUSES = {200, 200, 200, 201, 204, 205, 400,
                                                   401, 403, 404, 409, 429, 500, 503};
  SentAnswer sent;
  Answer& a = sent.answer;
  a.status = STATUSES[input.choice(STATUSES.size())];
  const std::uint8_t head = input.byte();
  // Most answers whole; one in eight is cut short.
  sent.form = head % 8 == 7 ? (head & 8 ? HeadForm::cut_mid_body : HeadForm::closed_early)
                            : static_cast<HeadForm>(head % 4);
  a.body = AnsweringServer::body_sent(a.status, std::string(input.rest()));
  // A status without a body has no middle to cut.
  if (sent.form == HeadForm::cut_mid_body && a.body.empty()) sent.form = HeadForm::closed_early;
  // Worked out from the body after body_sent, so a 204 expects no content whatever the input held.
  a.json = fuzz::expected_json(a.body, tarnjson::SERVER_ANSWER);
  world.server.answer_with(a.status, a.body, sent.form, static_cast<std::uint8_t>(head >> 4));
  return sent;
}

void check_cut_short(ClientWorld& world) {
  const std::string access = world.tokens.access;
  const ApiResponse r = world.api->request("GET", "/gameparams/");
  fuzz::require(r.status_code == 0 && r.data->is_object() && r.data->contains("error"),
                "an answer cut short gives the offline record");
  fuzz::require(world.tokens.access == access, "an answer cut short changes no token");
}

}  // namespace backendlink::fuzzing
