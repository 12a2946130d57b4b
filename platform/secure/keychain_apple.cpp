// The keychain on Apple systems: the Security framework's SecItem functions on generic-password
// items. Compiled only on Apple; elsewhere keychain_standin.cpp gives system_keychain().
#include <platform/secure/keychain.h>

#include <CoreFoundation/CoreFoundation.h>
#include <Security/Security.h>

#include <utility>

namespace platform {

namespace {

// One owned CoreFoundation reference, released exactly once on every way out.
template <typename T>
class Owned {
 public:
  // Takes over a reference the caller already owns, such as the result of a Create or Copy
  // function. A borrowed reference must not be passed in, because the destructor would release it
  // once too often.
  explicit Owned(T ref = nullptr) : ref_(ref) {}
  ~Owned() {
    // CFRelease must not be given null, which is what a default-made or moved-from holder
    // contains.
    if (ref_) CFRelease(ref_);
  }
  // Empties the source, so that only the new holder releases the reference.
  Owned(Owned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned& operator=(Owned&&) = delete;
  T get() const { return ref_; }

 private:
  T ref_;
};

// The length is passed along, so the text needs no terminator; the final false says that the bytes
// carry no byte order mark.
Owned<CFStringRef> cf_string(const std::string& text) {
  return Owned<CFStringRef>(
      CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                              static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false));
}

Owned<CFDataRef> cf_data(const std::string& bytes) {
  return Owned<CFDataRef>(CFDataCreate(kCFAllocatorDefault,
                                       reinterpret_cast<const UInt8*>(bytes.data()),
                                       static_cast<CFIndex>(bytes.size())));
}

// A dictionary that retains its keys and values, so ours can be released once they are set.
Owned<CFMutableDictionaryRef> new_dictionary() {
  // A capacity of 0 sets no limit on the number of entries.
  return Owned<CFMutableDictionaryRef>(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// The results are framework constants that nobody here owns, so they are returned bare and not
// wrapped in Owned.
CFStringRef accessibility(Accessibility accessible) {
  switch (accessible) {
    case Accessibility::when_unlocked:
      return kSecAttrAccessibleWhenUnlocked;
    case Accessibility::after_first_unlock_this_device_only:
      break;
  }
  return kSecAttrAccessibleAfterFirstUnlockThisDeviceOnly;
}

// Class, service and account together name one item, and each operation starts from this query.
// The two strings may be released on return because the dictionary holds its own references to
// them.
Owned<CFMutableDictionaryRef> base_query(const std::string& service, const std::string& account) {
  Owned<CFMutableDictionaryRef> query = new_dictionary();
  const Owned<CFStringRef> service_ref = cf_string(service);
  const Owned<CFStringRef> account_ref = cf_string(account);
  CFDictionarySetValue(query.get(), kSecClass, kSecClassGenericPassword);
  CFDictionarySetValue(query.get(), kSecAttrService, service_ref.get());
  CFDictionarySetValue(query.get(), kSecAttrAccount, account_ref.get());
  return query;
}

void set_value(CFMutableDictionaryRef dict, const std::string& data, Accessibility accessible) {
  const Owned<CFDataRef> data_ref = cf_data(data);
  CFDictionarySetValue(dict, kSecValueData, data_ref.get());
  CFDictionarySetValue(dict, kSecAttrAccessible, accessibility(accessible));
}

// Holds no state: each call builds its own query, and the items live in the system keychain.
class SecurityKeychain : public Keychain {
 public:
  OSStatus copy_matching(const std::string& service, const std::string& account,
                         std::optional<std::string>* data) override {
    const Owned<CFMutableDictionaryRef> query = base_query(service, account);
    if (data) {
      CFDictionarySetValue(query.get(), kSecReturnData, kCFBooleanTrue);
      CFDictionarySetValue(query.get(), kSecMatchLimit, kSecMatchLimitOne);
    }
    CFTypeRef result = nullptr;
    const OSStatus status = SecItemCopyMatching(query.get(), &result);
    // Owned before the status is looked at, so the result is released on each path, but only after
    // its bytes have been copied below.
    const Owned<CFTypeRef> owned_result(result);
    if (status == errSecSuccess && data) {
      // Clears what the caller's variable held before, so that success without a data object reads
      // as no value. On a failing status the variable is left untouched.
      data->reset();
      // The result is an untyped reference, so its type is checked before the cast to CFDataRef.
      if (result && CFGetTypeID(result) == CFDataGetTypeID()) {
        const auto bytes = static_cast<CFDataRef>(result);
        const CFIndex length = CFDataGetLength(bytes);
        // The pointer leads into the CFData object, hence the copy into a string. An item of
        // length 0 gives an empty string, which differs from no value.
        const UInt8* first = CFDataGetBytePtr(bytes);
        *data = first && length > 0 ? std::string(reinterpret_cast<const char*>(first),
                                                  static_cast<std::size_t>(length))
                                    : std::string();
      }
    }
    return status;
  }

  OSStatus add(const std::string& service, const std::string& account, const std::string& data,
               Accessibility accessible) override {
    const Owned<CFMutableDictionaryRef> query = base_query(service, account);
    set_value(query.get(), data, accessible);
    // The null result pointer says that nothing about the new item is wanted back.
    return SecItemAdd(query.get(), nullptr);
  }

  OSStatus update(const std::string& service, const std::string& account, const std::string& data,
                  Accessibility accessible) override {
    const Owned<CFMutableDictionaryRef> query = base_query(service, account);
    // SecItemUpdate takes two dictionaries: the query selects the item, and the attributes hold
    // just what changes, so service and account stay as they are.
    const Owned<CFMutableDictionaryRef> attributes = new_dictionary();
    set_value(attributes.get(), data, accessible);
    return SecItemUpdate(query.get(), attributes.get());
  }

  OSStatus remove(const std::string& service, const std::string& account) override {
    const Owned<CFMutableDictionaryRef> query = base_query(service, account);
    return SecItemDelete(query.get());
  }
};

}  // namespace

std::shared_ptr<Keychain> system_keychain() {
  static const std::shared_ptr<Keychain> keychain = std::make_shared<SecurityKeychain>();
  return keychain;
}

}  // namespace platform
