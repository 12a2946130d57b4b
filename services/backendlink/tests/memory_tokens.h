// A token source held in memory for the API client's tests: it answers the token check as told
// and counts how often it was asked.
#pragma once

#include <services/backendlink/token_source.h>

#include <atomic>
#include <mutex>
#include <string>

namespace backendlink::testing {

class MemoryTokens : public TokenSource {
 public:
  bool refresh_if_needed() override;
  std::string access_token() const override;
  std::string refresh_token() const override;
  void save_tokens(const std::string& access, const std::string& refresh) override;
  void clear_tokens() override;

  void set(const std::string& access, const std::string& refresh);
  std::atomic<bool> usable{true};       // what refresh_if_needed answers
  std::atomic<bool> save_fails{false};  // save_tokens throws, as a full disk would
  std::atomic<int> checks{0};           // refresh_if_needed calls
  std::atomic<int> clears{0};

 private:
  mutable std::mutex mutex_;
  std::string access_;
  std::string refresh_;
};

}  // namespace backendlink::testing
