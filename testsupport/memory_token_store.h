// A token store held in memory, for tests that run the token manager without a token file.
#pragma once

#include <services/credstore/token_store.h>

#include <mutex>
#include <string>

namespace testsupport {

class MemoryTokenStore : public credstore::TokenStore {
 public:
  void save(const std::string& access, const std::string& refresh) override {
    std::lock_guard lock(mutex_);
    pair_ = {access, refresh};
  }
  credstore::TokenPair load() override {
    std::lock_guard lock(mutex_);
    return pair_;
  }
  void clear() override {
    std::lock_guard lock(mutex_);
    pair_ = {};
  }

 private:
  std::mutex mutex_;
  credstore::TokenPair pair_;
};

}  // namespace testsupport
