#include <fuzz/json_expectation.h>
#include <services/backendlink/fuzz/api_world.h>
#include <tarnjson/json_limits.h>

#include <fuzz/fuzz_check.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <vector>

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
  const std::uint8_t head = input.byte();
  // Most answers whole; one in eight is cut short.
  a.form = head % 8 == 7 ? (head & 8 ? HeadForm::cut_mid_body : HeadForm::closed_early)
                         : static_cast<HeadForm>(head % 4);
  a.body = AnsweringServer::body_sent(a.status, std::string(input.rest()));
  // A status without a body has no middle to cut.
  if (a.form == HeadForm::cut_mid_body && a.body.empty()) a.form = HeadForm::closed_early;
  a.json = fuzz::expected_json(a.body, tarnjson::SERVER_ANSWER);
  world.server.answer_with(a.status, a.body, a.form, static_cast<std::uint8_t>(head >> 4));
  return a;
}

void check_cut_short(ApiWorld& world) {
  const std::string access = world.tokens.access;
  const ApiResponse r = world.api->request("GET", "/gameparams/");
  fuzz::require(r.status_code == 0 && r.data->is_object() && r.data->contains("error"),
                "an answer cut short gives the offline record");
  fuzz::require(world.tokens.access == access, "an answer cut short changes no token");
}

// The per-input leak check of libFuzzer runs whenever an input's allocations and frees do not
// match, which the HTTP layer's threads make true of every input: it would scan the whole heap
// each time. The process's own leak check at its end stays.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char no_per_input_leak_check[] = "-detect_leaks=0";
  bool given = false;
  for (int i = 0; i < *argc; ++i)
    given = given || std::string_view((*argv)[i]).rfind("-detect_leaks=", 0) == 0;
  for (int i = 0; i < *argc; ++i) {
    args.push_back((*argv)[i]);
    if (i == 0 && !given) args.push_back(no_per_input_leak_check);
  }
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size() - 1);
  *argv = args.data();
  return 0;
}

}  // namespace backendlink::fuzzing
