// The application's token manager as the API client's TokenSource.
#pragma once

#include <services/backendlink/token_source.h>
#include <services/credstore/credstore.h>

namespace backendlink {

// Every call goes straight to the store, which is held by reference and not owned, so the store
// must outlive this object.
class CredstoreTokenSource : public TokenSource {
 public:
  explicit CredstoreTokenSource(credstore::Credstore& store) : store_(store) {}

  bool refresh_if_needed() override { return store_.refresh_if_needed(); }
  // An absent token reads as an empty string, so users of this interface test for emptiness
  // instead of a missing value.
  std::string access_token() const override { return store_.access_token().value_or(""); }
  std::string refresh_token() const override { return store_.refresh_token().value_or(""); }
  void save_tokens(const std::string& access, const std::string& refresh) override {
    store_.save_tokens(access, refresh);
  }
  void clear_tokens() override { store_.clear_tokens(); }

  credstore::Credstore& store() const { return store_; }

 private:
  credstore::Credstore& store_;
};

}  // namespace backendlink
