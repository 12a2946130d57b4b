/*
 * Checks the status names and error text, then takes one item of the in-memory keychain through
 * its whole life. The steps of the second test build on each other: the item is missing, added,
 * updated, read and removed, so their order matters.
 */
#include <platform/secure/keychain.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(KeychainStatus, NamesAndErrors) {
  // The last two codes have no name of their own and reach the default branch, one negative and
  // one positive.
  const std::pair<OSStatus, const char*> names[] = {{0, "errSecSuccess"},
                                                    {-25299, "errSecDuplicateItem"},
                                                    {-25300, "errSecItemNotFound"},
                                                    {-50, "OSStatus(-50)"},
                                                    {1, "OSStatus(1)"}};
  for (const auto& [status, name] : names) EXPECT_EQ(status_name(status), name);

  const KeychainError e("get(access)", -25300);
  EXPECT_EQ(e.operation(), "get(access)");
  EXPECT_EQ(e.status(), -25300);
  EXPECT_STREQ(e.what(), "get(access) failed with errSecItemNotFound");
  EXPECT_STREQ(KeychainError("delete(refresh)", -50).what(),
               "delete(refresh) failed with OSStatus(-50)");
}

TEST(StandinKeychain, AnswersLikeTheSecurityFramework) {
  const auto kc = make_standin_keychain();
  const auto A = Accessibility::after_first_unlock_this_device_only;
  std::optional<std::string> data;
  // On an empty keychain, reading, updating and removing all answer not found; update in
  // particular must not create the item.
  EXPECT_EQ(kc->copy_matching("Tarnwick", "access", &data), errSecItemNotFound);
  EXPECT_EQ(kc->update("Tarnwick", "access", "x", A), errSecItemNotFound);
  EXPECT_EQ(kc->remove("Tarnwick", "access"), errSecItemNotFound);

  EXPECT_EQ(kc->add("Tarnwick", "access", "one", A), errSecSuccess);
  // The refused add must leave the first value in place, which the read of "one" below confirms.
  EXPECT_EQ(kc->add("Tarnwick", "access", "two", A), errSecDuplicateItem);
  EXPECT_EQ(kc->copy_matching("Tarnwick", "access", &data), errSecSuccess);
  EXPECT_EQ(data, "one");
  // The explicit length 3 keeps the zero byte and the "o" after it; built from the literal alone,
  // the string would end after "t". This shows that values are handled as bytes.
  EXPECT_EQ(kc->update("Tarnwick", "access", std::string("t\0o", 3), A), errSecSuccess);
  EXPECT_EQ(kc->copy_matching("Tarnwick", "access", &data), errSecSuccess);
  EXPECT_EQ(data, std::string("t\0o", 3));
  // Items are keyed by service and account together.
  EXPECT_EQ(kc->copy_matching("Other", "access", nullptr), errSecItemNotFound);
  EXPECT_EQ(kc->copy_matching("Tarnwick", "refresh", nullptr), errSecItemNotFound);
  EXPECT_EQ(kc->copy_matching("Tarnwick", "access", nullptr), errSecSuccess);

  EXPECT_EQ(kc->remove("Tarnwick", "access"), errSecSuccess);
  EXPECT_EQ(kc->copy_matching("Tarnwick", "access", nullptr), errSecItemNotFound);
  // Compares the two pointers: both calls must give the same object. No item of the system
  // keychain is touched.
  EXPECT_EQ(system_keychain(), system_keychain());
}

}  // namespace
}  // namespace platform
