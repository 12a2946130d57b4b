/*
 * Runs IOSKeychain and IosTokenStore over a keychain that forwards each call unless the test has
 * scripted a status for it. A failing status must surface as a false or empty answer with one log
 * line, or as a KeychainError when raising is switched on. The store above must still handle its
 * second item when the first fails. Scripted statuses stay in force until the map is assigned
 * again, so tests replace it between steps.
 */
#include <services/credstore/ios_keychain.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <map>

namespace credstore {
namespace {

using platform::OSStatus;

// The stand-in, with chosen operations answering a chosen status instead, and a count of calls.
class ScriptedKeychain : public platform::Keychain {
 public:
  // Public so that tests can read or plant items past both the scripted statuses and IOSKeychain's
  // own checks.
  std::shared_ptr<platform::Keychain> real = platform::make_standin_keychain();
  // Keyed by operation and account; the service plays no part. An operation without an entry goes
  // through to real.
  std::map<std::string, OSStatus> fail;  // "add:refresh" -> status
  int calls = 0;

  OSStatus copy_matching(const std::string& s, const std::string& a,
                         std::optional<std::string>* d) override {
    return scripted("copy:" + a, [&] { return real->copy_matching(s, a, d); });
  }
  OSStatus add(const std::string& s, const std::string& a, const std::string& d,
               platform::Accessibility x) override {
    return scripted("add:" + a, [&] { return real->add(s, a, d, x); });
  }
  OSStatus update(const std::string& s, const std::string& a, const std::string& d,
                  platform::Accessibility x) override {
    return scripted("update:" + a, [&] { return real->update(s, a, d, x); });
  }
  OSStatus remove(const std::string& s, const std::string& a) override {
    return scripted("remove:" + a, [&] { return real->remove(s, a); });
  }

 private:
  // A scripted status is returned without running call, so the stored items and the output
  // argument stay as they were.
  template <typename F>
  OSStatus scripted(const std::string& op, F call) {
    ++calls;
    const auto it = fail.find(op);
    return it == fail.end() ? call() : it->second;
  }
};

class IOSKeychainTest : public ::testing::Test {
 protected:
  // Order matters: kc is built from backend and store from kc. Sharing the pointer lets a test
  // change the statuses under a wrapper already in use.
  std::shared_ptr<ScriptedKeychain> backend = std::make_shared<ScriptedKeychain>();
  std::shared_ptr<IOSKeychain> kc = std::make_shared<IOSKeychain>(
      backend, "Tarnwick", std::nullopt, false, tarnwick_keychain_logger());
  IosTokenStore store{kc};
  testsupport::LogCapture cap;
};

TEST_F(IOSKeychainTest, SetAddsThenUpdatesAndGetReadsBack) {
  EXPECT_EQ(kc->accessible(), platform::Accessibility::after_first_unlock_this_device_only);
  EXPECT_EQ(kc->get("access"), std::nullopt);
  EXPECT_FALSE(kc->exists("access"));
  // Deleting an item that isn't there counts as success.
  EXPECT_TRUE(kc->delete_item("access"));
  EXPECT_TRUE(kc->set("access", "one"));
  EXPECT_TRUE(kc->set("access", "two"));
  EXPECT_EQ(kc->get("access"), "two");
  EXPECT_TRUE(kc->exists("access"));
  EXPECT_TRUE(kc->set("refresh", ""));
  EXPECT_EQ(kc->get("refresh"), "") << "an empty item is a text, not no value";
  std::optional<std::string> raw;
  // Asks the backend directly, which shows the service and account the item is filed under and
  // that its bytes are the plain text.
  EXPECT_EQ(backend->real->copy_matching("Tarnwick", "access", &raw), platform::errSecSuccess);
  EXPECT_EQ(raw, "two");
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(IOSKeychainTest, FailingStatusesAreLoggedOnceAndAnswerFalse) {
  struct Case {
    const char* fail;
    OSStatus status;
    std::function<bool()> call;
    const char* line;
  };
  const Case cases[] = {
      {"add:refresh", -34018, [&] { return kc->set("refresh", "r"); },
       "ERROR [iOS Keychain] set(refresh) failed: OSStatus(-34018)"},
      {"update:refresh", platform::errSecItemNotFound,
       [&] {
         // set turns to update only after add reports a duplicate, so add must be scripted as well
         // for update to be reached. The logged status is then the one from update.
         backend->fail["add:refresh"] = platform::errSecDuplicateItem;
         return kc->set("refresh", "r");
       },
       "ERROR [iOS Keychain] set(refresh) failed: errSecItemNotFound"},
      {"copy:access", -25308, [&] { return kc->get("access").has_value(); },
       "ERROR [iOS Keychain] get(access) failed: OSStatus(-25308)"},
      {"remove:access", platform::errSecDuplicateItem, [&] { return kc->delete_item("access"); },
       "ERROR [iOS Keychain] delete(access) failed: errSecDuplicateItem"},
  };
  for (const auto& c : cases) {
    // Assigning a new map also drops the entry that the update case adds from inside its call.
    backend->fail = {{c.fail, c.status}};
    cap.clear();
    EXPECT_FALSE(c.call()) << c.line;
    // Comparing the whole list proves that exactly one line was logged.
    EXPECT_EQ(cap.lines(), std::vector<std::string>{c.line});
  }
  // exists never logs, whatever the status.
  backend->fail = {{"copy:access", -25308}};
  cap.clear();
  // A failed lookup gives the same answer as an absent item, so callers can't tell the two apart.
  EXPECT_FALSE(kc->exists("access"));
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(IOSKeychainTest, RaisingLogsTheSameLineThenThrows) {
  IOSKeychain raising(backend, "Tarnwick", std::nullopt, true, tarnwick_keychain_logger());
  backend->fail = {{"add:refresh", -34018}};
  // Caught by hand because the operation and status are checked too; FAIL covers the case where
  // set returns normally.
  try {
    raising.set("refresh", "r");
    FAIL() << "no KeychainError";
  } catch (const platform::KeychainError& e) {
    EXPECT_EQ(e.operation(), "set(refresh)");
    EXPECT_EQ(e.status(), -34018);
  }
  EXPECT_EQ(cap.lines(),
            std::vector<std::string>{"ERROR [iOS Keychain] set(refresh) failed: OSStatus(-34018)"});
}

TEST_F(IOSKeychainTest, ALoggerThatFailsChangesNothing) {
  IOSKeychain quiet(backend, "Tarnwick", std::nullopt, false,
                    [](const std::string&, const std::string&) { throw std::runtime_error("x"); });
  // Built without a logger, which must work as well as one that throws: both still answer false.
  IOSKeychain silent(backend);
  backend->fail = {{"remove:access", -1}};
  EXPECT_FALSE(quiet.delete_item("access"));
  EXPECT_FALSE(silent.delete_item("access"));
}

TEST_F(IOSKeychainTest, TheStoreKeepsThePairInTwoItems) {
  EXPECT_EQ(store.load(), TokenPair{});
  store.save("acc", "");
  EXPECT_EQ(store.load(), (TokenPair{"acc", ""}));
  EXPECT_EQ(kc->get("access"), "acc");
  store.clear();
  EXPECT_EQ(store.load(), TokenPair{});
  EXPECT_FALSE(kc->exists("refresh"));

  // A failing first write still lets the second one run; so does a failing first deletion.
  backend->fail = {{"add:access", -1}};
  // The items were cleared above, so this save goes through add and meets the scripted failure.
  // With raising off, the store carries on to the refresh token.
  store.save("a", "r");
  EXPECT_EQ(kc->get("refresh"), "r");
  backend->fail = {{"remove:access", -1}};
  store.clear();
  EXPECT_FALSE(kc->exists("refresh"));
}

TEST_F(IOSKeychainTest, ClearAllKnownGoesOnPastAFailure) {
  EXPECT_TRUE(kc->clear_all_known({}));
  kc->set("b", "1");
  // The failing account comes first in the list, so the removal of b proves that the loop went on.
  backend->fail = {{"remove:a", -1}};
  EXPECT_FALSE(kc->clear_all_known({"a", "b"}));
  EXPECT_FALSE(kc->exists("b"));
}

TEST_F(IOSKeychainTest, ItemsThatAreNotUtf8ReadAsAbsentWithAWarning) {
  // In order: a byte UTF-8 never uses, a lead byte with nothing after it, an overlong form of a
  // slash, the surrogate U+D800, and U+110000, one past the last code point U+10FFFF.
  const std::string bad[] = {"\xff", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
  for (const auto& bytes : bad) {
    // Removed first because add refuses an account that already has an item, which would leave the
    // previous pass's bytes in place. Planting through real avoids kc.
    backend->real->remove("Tarnwick", "access");
    backend->real->add("Tarnwick", "access", bytes,
                       platform::Accessibility::after_first_unlock_this_device_only);
    cap.clear();
    EXPECT_EQ(store.load(), TokenPair{});
    EXPECT_TRUE(cap.contains("not UTF-8"));
  }
  // Well-formed sequences of two and four bytes pass, and set replaces the malformed item left by
  // the last pass.
  kc->set("access", "caf\xc3\xa9 \xf0\x9f\x82\xa1");
  EXPECT_EQ(kc->get("access"), "caf\xc3\xa9 \xf0\x9f\x82\xa1");
}

}  // namespace
}  // namespace credstore
