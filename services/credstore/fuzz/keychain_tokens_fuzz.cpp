// The iOS keychain items as the token manager loads them at start, from a fresh stand-in keychain.
// The first byte chooses what the input is: the access item's bytes, the refresh item's bytes, or
// the payload of a JWT held as the access token. An item is a token exactly when its bytes are
// UTF-8; the access token's expiry reads without fault, and a whole-number "exp" is read as sent.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/log_to_nowhere.h>
#include <platform/secure/keychain.h>
#include <services/credstore/base64.h>
#include <services/credstore/fuzz/token_manager_check.h>
#include <services/credstore/ios_keychain.h>
#include <tarnjson/json_limits.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

using credstore::TokenPair;
using fuzz::require;

enum class Part { access_item, refresh_item, jwt_payload };

std::optional<std::string> as_token(const std::string& bytes) {
  if (!fuzz::dumps(nlohmann::json(bytes))) return std::nullopt;
  return bytes;
}

// The "exp" a JWT payload sends, when it is a whole number the clock cannot overflow against.
std::optional<std::int64_t> plain_expiry(const std::string& payload) {
  const auto claims = fuzz::expected_json(payload, tarnjson::SMALL_ANSWER);
  if (!claims || !claims->is_object()) return std::nullopt;
  const auto exp = claims->find("exp");
  if (exp == claims->end() || !exp->is_number_integer()) return std::nullopt;
  constexpr std::int64_t BOUND = std::int64_t{1} << 62;
  if (exp->is_number_unsigned() && exp->get<std::uint64_t>() >= BOUND) return std::nullopt;
  const auto v = exp->get<std::int64_t>();
  if (v >= BOUND || v <= -BOUND) return std::nullopt;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const auto part = static_cast<Part>(input.choice(3));
  const std::string bytes(input.rest());

  const auto keychain = platform::make_standin_keychain();
  std::optional<std::string> access;
  std::optional<std::string> refresh = "refresh-token";
  switch (part) {
    case Part::access_item:
      access = bytes;
      break;
    case Part::refresh_item:
      refresh = bytes;
      break;
    case Part::jwt_payload:
      access = "eyJhbGciOiJIUzI1NiJ9." +
               credstore::base64_encode(bytes, credstore::Base64Alphabet::url) + ".c2lnbmF0dXJl";
      break;
  }
  const auto store = [&](const char* account, const std::optional<std::string>& item) {
    if (item) keychain->add("Tarnwick", account, *item, platform::Accessibility::when_unlocked);
  };
  store("access", access);
  store("refresh", refresh);

  auto tokens = credstore::fuzzing::token_manager(
      std::make_unique<credstore::IosTokenStore>(std::make_shared<credstore::IOSKeychain>(
          keychain, "Tarnwick", std::nullopt, false, credstore::tarnwick_keychain_logger())));
  const TokenPair expected{access ? as_token(*access) : std::nullopt, as_token(*refresh)};
  if (part == Part::jwt_payload) {
    if (const auto exp = plain_expiry(bytes)) {
      require(tokens->get_remaining_time() == *exp - credstore::fuzzing::NOW,
              "a whole-number expiry is read as sent");
    }
  }
  credstore::fuzzing::check_loaded(*tokens, expected);
  return 0;
}
