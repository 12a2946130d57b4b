/*
 * Brings up the fake server, creates an account, puts its issued tokens into the token source and
 * builds the default client. Clients made here share that token source and one HTTP client, so a
 * change of tokens in a test reaches a client built earlier. Request checks read back what the
 * server recorded.
 */
#include <services/backendlink/tests/api_fixture.h>
#include <tarnjson/json_limits.h>
#include <testsupport/closed_port.h>

namespace backendlink::testing {

using namespace std::chrono_literals;

void ApiFixture::SetUp() {
  ASSERT_NE(testsupport::closed_local_port(), 0);
  closed_url = "http://127.0.0.1:" + std::to_string(testsupport::closed_local_port()) + "/api";
  ASSERT_NE(server.start(), 0);
  user_id = server.add_account("ann@example.com", "correct horse", "Ann");
  issued = server.issue_tokens(user_id);
  tokens.set(issued.access, issued.refresh);
  api = client();
}

std::unique_ptr<Backendlink> ApiFixture::client(const std::string& language) {
  auto c = std::make_unique<Backendlink>(server.api_base_url(), tokens, http, language);
  c->set_timeout(1500ms);
  return c;
}

std::unique_ptr<Backendlink> ApiFixture::offline_client(const std::string& language) {
  auto c = std::make_unique<Backendlink>(closed_url, tokens, http, language);
  c->set_timeout(1500ms);
  return c;
}

testsupport::RecordedRequest ApiFixture::only_request(const std::string& path) const {
  const auto seen = server.requests_to(path);
  // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded and the
  // test goes on; with no request the caller gets an empty record.
  EXPECT_EQ(seen.size(), 1u) << path;
  return seen.empty() ? testsupport::RecordedRequest{} : seen.back();
}

void ApiFixture::script_shaped(const std::string& method, const std::string& path,
                               const std::string& answer, testsupport::JsonShape shape) {
  server.script_once(method, path,
                     ScriptedReply::text(
                         200, testsupport::shaped(answer, shape, tarnjson::SERVER_ANSWER.max_bytes),
                         "application/json"));
}

}  // namespace backendlink::testing
