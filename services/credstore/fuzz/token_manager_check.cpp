/*
 * Builds a token manager over the store under test, with a clock that stands still, and compares
 * what it holds with a pair worked out separately. The two record helpers serve that separate
 * reading: one turns a text into a JSON object, the other takes a token out of it and reports a
 * wrong type through a flag.
 */
#include <fuzz/fuzz_check.h>
#include <fuzz/json_expectation.h>
#include <services/credstore/fuzz/token_manager_check.h>
#include <tarnjson/json_limits.h>

namespace credstore::fuzzing {

using fuzz::require;

std::unique_ptr<Credstore> token_manager(std::unique_ptr<TokenStore> store) {
  // No request is ever sent: nothing here refreshes or signs out.
  static const auto http = std::make_shared<services::http::HttpClient>();
  return std::make_unique<Credstore>("https://tarnwick.invalid/api", http, std::move(store),
                                     [] { return NOW; });
}

void check_loaded(Credstore& tokens, const TokenPair& expected) {
  require(tokens.access_token() == expected.access, "the access token is the stored one");
  require(tokens.refresh_token() == expected.refresh, "the refresh token is the stored one");
  (void)tokens.get_remaining_time();
  (void)tokens.is_expired();
  // With both absent there is no pair to write back, so the round trip is left out.
  if (!expected.access && !expected.refresh) return;
  tokens.save_tokens(expected.access, expected.refresh);
  tokens.load_tokens();
  // A missing half may come back as an empty text, so absent and empty count as equal here.
  require(tokens.access_token().value_or("") == expected.access.value_or("") &&
              tokens.refresh_token().value_or("") == expected.refresh.value_or(""),
          "a pair saved loads back as itself");
}

std::optional<nlohmann::json> token_record(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto record = fuzz::expected_json(*text, tarnjson::TOKEN_FILE);
  if (!record || !record->is_object()) return std::nullopt;
  return record;
}

// The flag is lowered here but never raised: the caller sets it true first and may share it
// between members.
std::optional<std::string> token_member(const nlohmann::json& record, const char* name,
                                        bool& valid) {
  const auto it = record.find(name);
  if (it == record.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    valid = false;
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace credstore::fuzzing
