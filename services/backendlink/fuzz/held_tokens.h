// Tokens always usable, stored where an answer target can see what a call stored or cleared.
#pragma once

#include <services/backendlink/token_source.h>

#include <string>

namespace backendlink::fuzzing {

class HeldTokens : public TokenSource {
 public:
  bool refresh_if_needed() override { return true; }
  std::string access_token() const override { return access; }
  std::string refresh_token() const override { return refresh; }
  void save_tokens(const std::string& a, const std::string& r) override {
    access = a;
    refresh = r;
  }
  void clear_tokens() override {
    access.clear();
    refresh.clear();
  }
  // As every input starts.
  void hold() {
    access = "held-access";
    refresh = "held-refresh";
  }

  std::string access = "held-access";
  std::string refresh = "held-refresh";
};

}  // namespace backendlink::fuzzing
