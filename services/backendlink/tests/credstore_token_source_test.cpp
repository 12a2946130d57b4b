/*
 * Runs the client with the real token manager in place of the counting fake, over a store held in
 * memory. The client asks the source, the source asks the manager, and the manager refreshes
 * against the fake server and saves the new pair before the call goes out.
 */
#include <services/backendlink/credstore_token_source.h>
#include <services/backendlink/tests/api_fixture.h>

#include <nlohmann/json.hpp>

namespace backendlink::testing {
namespace {

using namespace std::chrono_literals;

class MemoryStore : public credstore::TokenStore {
 public:
  void save(const std::string& access, const std::string& refresh) override {
    pair = {access, refresh};
  }
  credstore::TokenPair load() override { return pair; }
  void clear() override { pair = {}; }
  // Public so that the test can fill it before the manager takes ownership of the store.
  credstore::TokenPair pair;
};

TEST_F(ApiFixture, TheTokenManagerRefreshesAnAccessTokenAboutToExpireBeforeTheCall) {
  auto store = std::make_unique<MemoryStore>();
  // Still valid for 30 seconds, yet close enough to its end that the manager must replace it
  // first.
  const std::string short_lived = server.access_token(user_id, 30s);
  store->pair = {short_lived, issued.refresh};
  credstore::Credstore manager(server.api_base_url(), http, std::move(store));
  CredstoreTokenSource source(manager);
  Backendlink client_(server.api_base_url(), source, http);

  ASSERT_TRUE(client_.get_data_profile());
  ASSERT_EQ(server.requests_to("/api/token/refresh/").size(), 1u);
  const std::string fresh = source.access_token();
  EXPECT_NE(fresh, short_lived);
  EXPECT_EQ(only_request("/api/dataprofile/").header("Authorization"), "Bearer " + fresh);

  // A refused refresh signs the user out: the call then fails without reaching the server.
  manager.save_tokens(server.access_token(user_id, -5s), "not-a-live-refresh-token");
  // The access token ran out 5 seconds ago and the server does not know the refresh token, so the
  // stored pair is cleared and the profile count stays at 1.
  EXPECT_FALSE(client_.get_data_profile());
  EXPECT_EQ(source.refresh_token(), "");
  EXPECT_EQ(server.requests_to("/api/dataprofile/").size(), 1u);
}

}  // namespace
}  // namespace backendlink::testing
