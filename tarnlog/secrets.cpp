#include <tarnlog/log_text.h>
#include <tarnlog/secret_forms.h>
#include <tarnlog/secrets.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace tarnlog {

namespace {

class Registry {
 public:
  void add(const std::string& secret) {
    if (secret.size() < MIN_MASKED_SECRET) return;
    std::lock_guard lock(mutex_);
    if (++counts_[secret] == 1) publish();
  }

  void remove(const std::string& secret) {
    if (secret.size() < MIN_MASKED_SECRET) return;
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(secret);
    if (it == counts_.end()) return;
    if (--it->second == 0) {
      counts_.erase(it);
      // A server may still echo a token just given up (a refreshed one, one signed out).
      std::erase(retired_, secret);
      retired_.push_back(secret);
      if (retired_.size() > RETIRED_SECRETS_MASKED) retired_.pop_front();
      publish();
    }
  }

  std::shared_ptr<const std::vector<std::string>> snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
  }

 private:
  // Called with mutex_ held. Readers keep the snapshot they took; nothing changes under them.
  void publish() {
    auto next = std::make_shared<std::vector<std::string>>();
    const auto add_forms = [&next](const std::string& secret) {
      for (auto& form : secret_forms(secret)) {
        if (std::find(next->begin(), next->end(), form) == next->end())
          next->push_back(std::move(form));
      }
    };
    for (const auto& entry : counts_) add_forms(entry.first);
    for (const auto& secret : retired_) add_forms(secret);
    snapshot_ = std::move(next);
  }

  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::deque<std::string> retired_;  // the last secrets no longer held, oldest first
  std::shared_ptr<const std::vector<std::string>> snapshot_ =
      std::make_shared<std::vector<std::string>>();
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

HeldSecret::HeldSecret(std::string_view secret) { reset(secret); }

HeldSecret::~HeldSecret() { reset(); }

HeldSecret::HeldSecret(HeldSecret&& other) noexcept : secret_(std::exchange(other.secret_, {})) {}

HeldSecret& HeldSecret::operator=(HeldSecret&& other) noexcept {
  if (this != &other) {
    reset();
    secret_ = std::exchange(other.secret_, {});
  }
  return *this;
}

void HeldSecret::reset(std::string_view secret) {
  if (secret == secret_) return;
  std::string next(secret);
  // The new text is masked before the old one is let go, so a line between the two sees both.
  if (!next.empty()) registry().add(next);
  if (!secret_.empty()) registry().remove(secret_);
  secret_ = std::move(next);
}

std::shared_ptr<const std::vector<std::string>> held_secrets() { return registry().snapshot(); }

std::string mask_held_secrets(std::string_view text) {
  std::string out(text);
  mask_secrets_in(out, *held_secrets());
  return out;
}

}  // namespace tarnlog
