/*
 * Runs a DesktopTokenFile on a temporary directory and checks what it leaves on disk as well as
 * what it returns. Tests plant key and token files by hand, call load, save or clear, then compare
 * file bytes, modes and the captured log. Content that load can't use comes back as an empty
 * TokenPair with a log line, while a save that can't write throws. A valid key file has to survive
 * saves and clears, since the token file opens only with the key that encrypted it.
 */
#include <platform/secure/private_file.h>
#include <services/credstore/base64.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/fernet.h>
#include <tarnjson/json_limits.h>
#include <testsupport/hostile_json.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace credstore {
namespace {

namespace fs = std::filesystem;
using platform::read_file_bytes;
using platform::write_private_file;
using testsupport::mode_of;

// Compared with ==, so a file that also grants group or others a right fails the check.
const fs::perms OWNER_ONLY = fs::perms::owner_read | fs::perms::owner_write;

class DesktopTokenFileTest : public ::testing::Test {
 protected:
  // Declared before store, whose initializer reads home.path(). Members are destroyed in reverse
  // order, so the directory outlives the store.
  testsupport::TempDir home;
  DesktopTokenFile store{home.path()};
  testsupport::LogCapture cap;

  // Decrypts the files directly instead of through load, so a test sees the stored text itself.
  // Both files must exist, as both read results are dereferenced.
  std::string plaintext_on_disk() {
    return fernet::decrypt(fernet::parse_key(*read_file_bytes(store.key_path())),
                           *read_file_bytes(store.token_file()));
  }
  // Encrypts under the store's own key, making one if there is none. The text therefore passes
  // decryption, and a refusal by load must come from the checks on the content.
  void write_encrypted(const std::string& plaintext) {
    write_private_file(store.token_file(),
                       fernet::encrypt(fernet::parse_key(store.get_or_create_key()), plaintext));
  }
};

TEST_F(DesktopTokenFileTest, FirstSaveCreatesBothOwnerOnlyFiles) {
  // The names are pinned because tokens already on disk are found by them; after a rename they
  // would load as nothing.
  EXPECT_EQ(store.key_path(), home.path() / ".secure_tokens.key");
  EXPECT_EQ(store.token_file(), home.path() / ".secure_tokens.dat");
  store.save("acc", "ref");
  ASSERT_TRUE(fs::exists(store.key_path()));
  // A key is 32 bytes, and padded base64 writes 4 characters for each 3 bytes begun: 11 groups, 44
  // characters, with no line end.
  EXPECT_EQ(fs::file_size(store.key_path()), 44u);
  EXPECT_EQ(mode_of(store.key_path()), OWNER_ONLY);
  EXPECT_EQ(mode_of(store.token_file()), OWNER_ONLY);
  EXPECT_EQ(plaintext_on_disk(), R"({"access": "acc", "refresh": "ref"})");
  EXPECT_EQ(store.load(), (TokenPair{"acc", "ref"}));

  // A new save encrypts afresh and keeps the key.
  const auto key = read_file_bytes(store.key_path());
  const auto first = read_file_bytes(store.token_file());
  store.save("acc", "ref");
  // Equal input must not give equal bytes: each encryption draws a new IV.
  EXPECT_NE(read_file_bytes(store.token_file()), first);
  EXPECT_EQ(read_file_bytes(store.key_path()), key);
  EXPECT_EQ(store.load(), (TokenPair{"acc", "ref"}));
  // Empty texts come back as texts, not as no value.
  store.save("", "");
  EXPECT_EQ(store.load(), (TokenPair{"", ""}));
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(DesktopTokenFileTest, NothingStoredLoadsSilentlyAsNothing) {
  EXPECT_EQ(store.load(), TokenPair{});
  EXPECT_FALSE(fs::exists(store.key_path())) << "a load without a token file makes no key";
  store.get_or_create_key();
  EXPECT_EQ(store.load(), TokenPair{});
  // Having nothing stored is a normal state, with or without a key, so it must not be logged as a
  // failure.
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(DesktopTokenFileTest, UsesTheKeyAnotherProcessCreatedFirst) {
  const std::string theirs = fernet::generate_key();
  // The key appears after the store was constructed but before its first save, so save has to take
  // the key from disk and not one chosen earlier.
  write_private_file(store.key_path(), theirs);
  store.save("a", "r");
  EXPECT_EQ(read_file_bytes(store.key_path()), theirs);
  EXPECT_EQ(fernet::decrypt(fernet::parse_key(theirs), *read_file_bytes(store.token_file())),
            R"({"access": "a", "refresh": "r"})");
}

TEST_F(DesktopTokenFileTest, DamagedTokenFilesLoadAsNothingAndStayInPlace) {
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  // The cases reach different depths: bytes that are no token, tokens that fail to decrypt, tokens
  // whose text is no usable record, and a file refused for its size.
  const Case cases[] = {
      {"not a token", [&] { write_private_file(store.token_file(), "garbage"); }},
      {"empty", [&] { write_private_file(store.token_file(), ""); }},
      {"other key",
       [&] {
         // The plaintext is valid JSON, so only the wrong key can make this fail.
         write_private_file(store.token_file(),
                            fernet::encrypt(fernet::parse_key(fernet::generate_key()), "{}"));
       }},
      {"a changed byte",
       [&] {
         store.save("a", "r");
         std::string t = *read_file_bytes(store.token_file());
         // The replacement differs from the old character in either case, and both are base64
         // letters. The text still decodes, which leaves the damage for the token's authentication
         // to catch.
         t[t.size() / 2] = t[t.size() / 2] == 'A' ? 'B' : 'A';
         write_private_file(store.token_file(), t);
       }},
      {"not JSON", [&] { write_encrypted("not json"); }},
      {"a list", [&] { write_encrypted(R"(["a", "r"])"); }},
      {"not UTF-8", [&] { write_encrypted("{\"access\": \"\xff\"}"); }},
      {"a number as token", [&] { write_encrypted(R"({"access": 5, "refresh": "r"})"); }},
      {"nested past the limit",
       [&] {
         write_encrypted(testsupport::shaped(R"({"access": "a"})", testsupport::JsonShape::deep,
                                             tarnjson::TOKEN_FILE.max_bytes));
       }},
      {"larger than a token file",
       [&] { write_private_file(store.token_file(), std::string(300 * 1024, 'g')); }},
  };
  for (const auto& c : cases) {
    // Without this, the line logged for the previous case would satisfy the check below.
    cap.clear();
    c.damage();
    const auto before = read_file_bytes(store.token_file());
    EXPECT_EQ(store.load(), TokenPair{}) << c.what;
    EXPECT_TRUE(cap.contains("Failed to load desktop tokens: ")) << c.what;
    EXPECT_EQ(read_file_bytes(store.token_file()), before) << c.what;
  }
  // The next save overwrites the damage.
  store.save("a", "r");
  EXPECT_EQ(store.load(), (TokenPair{"a", "r"}));
}

TEST_F(DesktopTokenFileTest, ARecordWithOnlyAnAccessTokenLoadsIt) {
  write_encrypted(R"({"access": "only"})");
  // A missing refresh token leaves just that half without a value, whereas a number in place of a
  // token, as in the damage cases, empties the whole pair.
  EXPECT_EQ(store.load(), (TokenPair{"only", std::nullopt}));
}

TEST_F(DesktopTokenFileTest, ALostKeyFileIsMadeAgain) {
  store.save("a", "r");
  fs::remove(store.key_path());
  // The token file is still there, so load goes on to ask for a key, makes a new one and fails to
  // decrypt with it. That gives one message and a fresh key file, but the old tokens can't be read
  // again.
  EXPECT_EQ(store.load(), TokenPair{});
  EXPECT_EQ(cap.messages().size(), 1u);
  EXPECT_EQ(fs::file_size(store.key_path()), 44u);
  store.save("b", "s");
  EXPECT_EQ(store.load(), (TokenPair{"b", "s"}));
}

// A key file an editor or a copy left with white space after the key still opens the tokens.
TEST_F(DesktopTokenFileTest, TrailingWhiteSpaceAfterTheKeyIsIgnored) {
  store.save("a", "r");
  const std::string key = *read_file_bytes(store.key_path());
  for (const std::string tail : {"\t", "\n", "\r\n", " \t\v\f\n"}) {
    write_private_file(store.key_path(), key + tail);
    EXPECT_EQ(store.load(), (TokenPair{"a", "r"})) << tail.size();
    // Load skips the white space when reading and must not rewrite the file to remove it.
    EXPECT_EQ(read_file_bytes(store.key_path()), key + tail);
  }
}

// An editor's save adds a line break: the tokens are still read, so no sign-out follows.
TEST_F(DesktopTokenFileTest, TrailingWhiteSpaceAfterTheTokenIsIgnored) {
  store.save("a", "r");
  const std::string token = *read_file_bytes(store.token_file());
  for (const std::string tail : {"\n", "\r\n", " \t\n"}) {
    write_private_file(store.token_file(), token + tail);
    EXPECT_EQ(store.load(), (TokenPair{"a", "r"})) << tail.size();
  }
}

// A load never replaces the key file: the tokens it opens may still be wanted. The next save sets
// it aside and makes a new key.
TEST_F(DesktopTokenFileTest, AnInvalidKeyFileIsKeptByLoadsAndSetAsideBySaves) {
  const fs::path aside = store.key_path().string() + ".corrupt";
  // The bad keys are too short, of the right length but outside the base64 alphabet, and empty. An
  // empty key file counts as invalid, not as missing, so load doesn't fill it in.
  for (const std::string& bad : {std::string("short"), std::string(44, '*'), std::string()}) {
    store.save("a", "r");
    write_private_file(store.key_path(), bad);
    cap.clear();
    EXPECT_EQ(store.load(), TokenPair{}) << bad;
    // The second load shows that the first one didn't repair or replace the key.
    EXPECT_EQ(store.load(), TokenPair{}) << bad;
    EXPECT_EQ(read_file_bytes(store.key_path()), bad);
    EXPECT_TRUE(cap.contains("Failed to load desktop tokens: ")) << bad;
    store.save("c", "t");
    // From the second pass on, the aside path already holds the previous bad key, so setting aside
    // has to replace it.
    EXPECT_EQ(read_file_bytes(aside), bad);
    EXPECT_NO_THROW(fernet::parse_key(*read_file_bytes(store.key_path()))) << bad;
    EXPECT_EQ(mode_of(store.key_path()), OWNER_ONLY);
    EXPECT_EQ(store.load(), (TokenPair{"c", "t"}));
  }
}

// Something else than a file at either path (a FIFO would block an open for reading until a
// writer came) reads as no tokens at once; a save replaces the token path's FIFO.
TEST_F(DesktopTokenFileTest, AFifoAtEitherPathIsNeverWaitedOn) {
  ASSERT_EQ(::mkfifo(store.token_file().c_str(), 0600), 0);
  EXPECT_EQ(store.load(), TokenPair{});
  EXPECT_TRUE(cap.contains("is not a regular file"));
  // The token path is refused before any key is asked for.
  EXPECT_FALSE(fs::exists(store.key_path()));
  store.save("a", "r");
  EXPECT_EQ(store.load(), (TokenPair{"a", "r"}));

  // The regular token file from the save stays, so the next load gets past it and reaches the FIFO
  // at the key path.
  fs::remove(store.key_path());
  ASSERT_EQ(::mkfifo(store.key_path().c_str(), 0600), 0);
  cap.clear();
  EXPECT_EQ(store.load(), TokenPair{});
  EXPECT_TRUE(cap.contains("is not a regular file"));
  EXPECT_TRUE(fs::is_fifo(store.key_path()));
}

TEST_F(DesktopTokenFileTest, TemporaryFilesOfInterruptedSavesGoAtTheNextStart) {
  store.save("a", "r");
  // What a kill between the write of the temporary file and its rename leaves (an earlier
  // version's names, without the writer's process id).
  for (const char* name : {"..secure_tokens.dat.Ab12Cd", "..secure_tokens.key.zz9ZZ9"})
    write_private_file(home.path() / name, "half");
  // A save under way in this very process is not a leftover.
  const std::string running = "..secure_tokens.dat." + std::to_string(::getpid()) + ".Ab12Cd";
  write_private_file(home.path() / running, "x");
  // The constructor does the sweep. The fixture's own store was built before the leftovers were
  // planted, so it can't have removed them.
  const DesktopTokenFile next_start(home.path());
  EXPECT_FALSE(fs::exists(home.path() / "..secure_tokens.dat.Ab12Cd"));
  EXPECT_FALSE(fs::exists(home.path() / "..secure_tokens.key.zz9ZZ9"));
  EXPECT_TRUE(fs::exists(home.path() / running));
  EXPECT_EQ(store.load(), (TokenPair{"a", "r"}));
}

TEST_F(DesktopTokenFileTest, ClearDeletesTheTokenFileOnly) {
  // Clearing when no token file exists is not an error.
  EXPECT_NO_THROW(store.clear());
  store.save("a", "r");
  const auto key = read_file_bytes(store.key_path());
  store.clear();
  EXPECT_FALSE(fs::exists(store.token_file()));
  EXPECT_EQ(read_file_bytes(store.key_path()), key);
  EXPECT_EQ(store.load(), TokenPair{});
  store.save("b", "s");
  EXPECT_EQ(read_file_bytes(store.key_path()), key);
}

TEST_F(DesktopTokenFileTest, ASaveThatCannotWriteThrows) {
  store.save("a", "r");
  // The parent folder is missing too and save doesn't create it. Constructing the store on such a
  // path succeeds; the failure comes with the write.
  DesktopTokenFile broken(home.path() / "missing" / "folder");
  EXPECT_THROW(broken.save("a", "r"), std::runtime_error);
  EXPECT_EQ(store.load(), (TokenPair{"a", "r"}));
}

}  // namespace
}  // namespace credstore
