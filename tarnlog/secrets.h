// The secrets the process holds (tokens, a password during its call): every log line has each of
// them replaced by "***" wherever it appears, whatever the text around it, so a token inside a
// server's message or a quoted answer never reaches a log sink. Thread-safe.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnlog {

// How many secrets no longer held stay masked, the last ones given up: a server may echo a token
// after the store has swapped it for a fresh one.
inline constexpr std::size_t RETIRED_SECRETS_MASKED = 8;

// Secrets shorter than this are not masked: they would garble every line and are no credential.
inline constexpr std::size_t MIN_MASKED_SECRET = 4;

// Holds one secret for the log mask while the object lives; reset() swaps it for another. The
// same text held twice stays masked until both holds are gone, and then as one of the last
// RETIRED_SECRETS_MASKED given up.
class HeldSecret {
 public:
  HeldSecret() = default;
  explicit HeldSecret(std::string_view secret);
  ~HeldSecret();
  HeldSecret(HeldSecret&& other) noexcept;
  HeldSecret& operator=(HeldSecret&& other) noexcept;
  HeldSecret(const HeldSecret&) = delete;
  HeldSecret& operator=(const HeldSecret&) = delete;

  void reset(std::string_view secret = {});

 private:
  std::string secret_;
};

// The secrets held right now, each in every form it can take in a line (secret_forms.h), as a
// snapshot that later changes do not touch.
std::shared_ptr<const std::vector<std::string>> held_secrets();

// `text` with every held secret masked.
std::string mask_held_secrets(std::string_view text);

}  // namespace tarnlog
