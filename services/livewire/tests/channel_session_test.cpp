/*
 * Checks two readings a channel depends on: what an activation answer says about the session, and
 * whether the token source can supply a usable token. The activation cases are fixed responses in
 * a table. The token check runs first against an in-memory source whose outcome is set by hand,
 * then against a real Credstore talking to a fake server, through an adapter that forwards each
 * call. In both, the pair left after a failed refresh separates a refusal from an outage.
 */
#include <services/backendlink/tests/memory_tokens.h>
#include <services/credstore/credstore.h>
#include <services/livewire/channel_session.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <gtest/gtest.h>

namespace livewire {
namespace {

using backendlink::ApiResponse;

ApiResponse answer(int status, backendlink::Json body) {
  ApiResponse r;
  r.status_code = status;
  r.data = std::move(body);
  return r;
}

// The expected fields part ways at the edges. An empty id still writes "" to the client but gives
// no session, so an empty text never counts as one. An id that is not text, and an offline answer,
// write the client with no value at all. A refusal (ok false, status 403) or a body that is not an
// object writes nothing.
TEST(ChannelSession, ActivationAnswers) {
  const struct {
    const char* name;
    ApiResponse answer;
    bool write_client;
    std::optional<std::string> client;
    std::optional<std::string> session;
  } cases[] = {
      {"ok", answer(200, {{"ok", true}, {"session_id", "s1"}}), true, "s1", "s1"},
      {"no ok", answer(200, {{"session_id", "s2"}}), true, "s2", "s2"},
      {"ok false", answer(200, {{"ok", false}, {"session_id", "s3"}}), false, std::nullopt,
       std::nullopt},
      {"ok 0 is no refusal", answer(200, {{"ok", 0}, {"session_id", "s4"}}), true, "s4", "s4"},
      {"status 403", answer(403, {{"session_id", "s5"}}), false, std::nullopt, std::nullopt},
      {"empty id", answer(200, {{"ok", true}, {"session_id", ""}}), true, "", std::nullopt},
      {"id not text", answer(200, {{"ok", true}, {"session_id", 5}}), true, std::nullopt,
       std::nullopt},
      {"a list", answer(200, backendlink::Json::array({1})), false, std::nullopt, std::nullopt},
      {"null", answer(200, nullptr), false, std::nullopt, std::nullopt},
      {"offline", backendlink::make_offline_response("no"), true, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const ActivationReading r = read_activation(c.answer);
    EXPECT_EQ(r.write_client, c.write_client) << c.name;
    EXPECT_EQ(r.client_session_id, c.client) << c.name;
    EXPECT_EQ(r.session_id, c.session) << c.name;
  }
}

TEST(ChannelSession, TokenCheckTellsARefusalFromAnOutage) {
  backendlink::testing::MemoryTokens tokens;
  tokens.set("a", "r");
  EXPECT_EQ(check_channel_token(tokens), TokenCheck::usable);
  // Just the flag changes here: the refresh fails while both tokens are still held, which must
  // read as an outage.
  tokens.usable = false;
  EXPECT_EQ(check_channel_token(tokens), TokenCheck::unavailable);  // the pair was kept
  tokens.set("", "");
  EXPECT_EQ(check_channel_token(tokens), TokenCheck::refused);
}

// The token manager itself: a refused refresh clears the pair, an unreachable server keeps it.
class MemoryStore : public credstore::TokenStore {
 public:
  void save(const std::string& a, const std::string& r) override { pair_ = {a, r}; }
  credstore::TokenPair load() override { return pair_; }
  void clear() override { pair_ = {}; }

 private:
  credstore::TokenPair pair_;
};

// Lets check_channel_token run on a Credstore. The store gives optional tokens; an absent one
// becomes an empty text, the form in which the check sees a cleared pair. The adapter holds a
// reference only, so the store must outlive it.
class CredstoreTokens : public backendlink::TokenSource {
 public:
  explicit CredstoreTokens(credstore::Credstore& s) : s_(s) {}
  bool refresh_if_needed() override { return s_.refresh_if_needed(); }
  std::string access_token() const override { return s_.access_token().value_or(""); }
  std::string refresh_token() const override { return s_.refresh_token().value_or(""); }
  void save_tokens(const std::string& a, const std::string& r) override { s_.save_tokens(a, r); }
  void clear_tokens() override { s_.clear_tokens(); }

 private:
  credstore::Credstore& s_;
};

TEST(ChannelSession, TokenCheckWithTheTokenManager) {
  testsupport::FakeGameServer server;
  ASSERT_NE(server.start(), 0);
  const int user = server.add_account("a@example.com", "pw");
  const auto pair = server.issue_tokens(user);
  auto http = std::make_shared<services::http::HttpClient>();
  // A lifetime of -10 seconds gives a token that has already run out, so the stores below have to
  // refresh before they can answer.
  const std::string expired = server.access_token(user, std::chrono::seconds(-10));

  {
    credstore::Credstore store(server.api_base_url(), http, std::make_unique<MemoryStore>());
    store.set_timeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    store.save_tokens(expired, pair.refresh);
    CredstoreTokens tokens(store);
    EXPECT_EQ(check_channel_token(tokens), TokenCheck::usable);  // refreshed
  }
  {
    credstore::Credstore store(server.api_base_url(), http, std::make_unique<MemoryStore>());
    // The server is still running, so the failed refresh is its verdict on the token and not an
    // outage.
    store.save_tokens(expired, "not-a-token-the-server-issued");
    CredstoreTokens tokens(store);
    EXPECT_EQ(check_channel_token(tokens), TokenCheck::refused);
  }
  // The address is read while the server still runs. The last store then calls a server that no
  // longer answers, and must keep its pair for the check to say unavailable.
  const std::string base = server.api_base_url();
  server.stop();
  {
    credstore::Credstore store(base, http, std::make_unique<MemoryStore>());
    store.set_timeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    store.save_tokens(expired, pair.refresh);
    CredstoreTokens tokens(store);
    EXPECT_EQ(check_channel_token(tokens), TokenCheck::unavailable);
  }
}

}  // namespace
}  // namespace livewire
