// The keychain stand-in: items in memory, keyed by (service, account) like generic passwords.
#include <platform/secure/keychain.h>

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// One mutex guards the map, and each operation holds it from lookup to change, so two threads
// adding the same item get one success and one duplicate.
class StandinKeychain : public Keychain {
 public:
  OSStatus copy_matching(const std::string& service, const std::string& account,
                         std::optional<std::string>* data) override {
    std::lock_guard lock(mutex_);
    const auto it = items_.find({service, account});
    if (it == items_.end()) return errSecItemNotFound;
    // Copies the bytes while the lock is held. When the item is missing, the caller's variable
    // keeps its old value.
    if (data) *data = it->second.first;
    return errSecSuccess;
  }

  OSStatus add(const std::string& service, const std::string& account, const std::string& data,
               Accessibility accessible) override {
    std::lock_guard lock(mutex_);
    // try_emplace leaves an existing entry alone, so a refused add does not alter the stored bytes
    // or accessibility.
    const bool added = items_.try_emplace({service, account}, data, accessible).second;
    return added ? errSecSuccess : errSecDuplicateItem;
  }

  OSStatus update(const std::string& service, const std::string& account, const std::string& data,
                  Accessibility accessible) override {
    std::lock_guard lock(mutex_);
    const auto it = items_.find({service, account});
    if (it == items_.end()) return errSecItemNotFound;
    // Replaces bytes and accessibility together; a missing item is reported above and not created.
    it->second = {data, accessible};
    return errSecSuccess;
  }

  OSStatus remove(const std::string& service, const std::string& account) override {
    std::lock_guard lock(mutex_);
    return items_.erase({service, account}) ? errSecSuccess : errSecItemNotFound;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::pair<std::string, Accessibility>> items_;
};

}  // namespace

std::shared_ptr<Keychain> make_standin_keychain() { return std::make_shared<StandinKeychain>(); }

#if !defined(__APPLE__)
// Left out on Apple, where a second definition would clash. The static is initialised once even
// with several threads calling, so all callers share one set of items.
std::shared_ptr<Keychain> system_keychain() {
  static const std::shared_ptr<Keychain> keychain = make_standin_keychain();
  return keychain;
}
#endif

}  // namespace platform
