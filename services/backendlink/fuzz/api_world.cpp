#include <fuzz/json_expectation.h>
#include <services/backendlink/fuzz/api_world.h>
#include <tarnjson/json_limits.h>

#include <array>
#include <chrono>

namespace backendlink::fuzzing {

ApiWorld::ApiWorld()
    : http(std::make_shared<services::http::HttpClient>()),
      api(std::make_unique<Backendlink>(server.base_url(), tokens, http, "en")) {
  // Longer than any loopback answer takes; a stuck one shows as libFuzzer's time-out.
  api->set_timeout(std::chrono::seconds(5));
}

ApiWorld::~ApiWorld() {
  api.reset();
  http->stop();
}

ApiWorld& api_world() {
  static ApiWorld world;
  return world;
}

std::optional<Json> Answer::member(const char* key) const {
  if (!record() || !json->contains(key)) return std::nullopt;
  return json->at(key);
}

std::optional<std::string> Answer::text(const char* key) const {
  const auto m = member(key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

Answer next_answer(ApiWorld& world, fuzz::Input& input) {
  static constexpr std::array<int, 14> STATUSES = {200, 200, 200, 201, 204, 205, 400,
                                                   401, 403, 404, 409, 429, 500, 503};
  Answer a;
  a.status = STATUSES[input.choice(STATUSES.size())];
  a.body = AnsweringServer::body_sent(a.status, std::string(input.rest()));
  a.json = fuzz::expected_json(a.body, tarnjson::SERVER_ANSWER);
  world.server.answer_with(a.status, a.body);
  return a;
}

}  // namespace backendlink::fuzzing
