// What the token store targets share: a token manager over the store under test, at a fixed time,
// and the checks every store must pass once it has loaded.
#pragma once

#include <services/credstore/credstore.h>
#include <services/credstore/token_store.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace credstore::fuzzing {

inline constexpr std::int64_t NOW = 1'700'000'000;

// Loads the store as the program does at start.
std::unique_ptr<Credstore> token_manager(std::unique_ptr<TokenStore> store);

// The pair held is the one expected, the access token's expiry reads without fault, and the pair
// saved and loaded again is the same pair.
void check_loaded(Credstore& tokens, const TokenPair& expected);

// The record a token text (a decrypted file) must read as: no value unless it is a JSON object
// within the limits of a token file.
std::optional<nlohmann::json> token_record(const std::optional<std::string>& text);

// The member as a stored token: no value when it is absent or null; `valid` false when it is there
// with another type.
std::optional<std::string> token_member(const nlohmann::json& record, const char* name,
                                        bool& valid);

}  // namespace credstore::fuzzing
