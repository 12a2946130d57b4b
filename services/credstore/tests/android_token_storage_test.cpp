/*
 * Tests the encrypted token file through the storage class and through the adapter that hands out
 * token pairs, on real files in a temporary folder. A failed load shows as no value and a log
 * line, so the tests check both, and they clear the captured log before a step whose lines they
 * want to see alone. Several tests go around the storage and read, damage or seal the file
 * themselves with the same keystore.
 */
#include <platform/secure/private_file.h>
#include <services/credstore/android_token_storage.h>
#include <services/credstore/base64.h>
#include <tarnjson/json_limits.h>
#include <testsupport/hostile_json.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace credstore {
namespace {

namespace fs = std::filesystem;
using platform::read_file_bytes;
using platform::write_private_file;

// The folder is declared first because the initialisers of the keystore and the storage take their
// paths from it. The keystore is shared with the storage, so a test can open and seal files with
// the key the storage uses.
class AndroidTokenStorageTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::shared_ptr<platform::Keystore> keystore = platform::open_keystore(dir.path() / "keystore");
  std::shared_ptr<AndroidTokenStorage> storage =
      std::make_shared<AndroidTokenStorage>(keystore, dir.path() / "data");
  AndroidTokenStore adapter{storage};
  testsupport::LogCapture cap;

  // An ordered_json keeps the members as they stand in the file, which lets the format test ask
  // for the first key.
  nlohmann::ordered_json file_record() {
    return nlohmann::ordered_json::parse(*read_file_bytes(storage->token_file()));
  }
  // Decrypts without the storage's own load, so a mistake made alike in saving and loading would
  // still show.
  std::string decrypted_file() {
    const auto f = file_record();
    return keystore->decrypt(
        AndroidTokenStorage::KEY_ALIAS,
        *base64_decode(f["iv"].get<std::string>(), Base64Alphabet::standard),
        *base64_decode(f["ciphertext"].get<std::string>(), Base64Alphabet::standard));
  }
};

TEST_F(AndroidTokenStorageTest, SavesTheFileFormatAndLoadsItBack) {
  const std::string path = (dir.path() / "data" / "auth_secure.json").string();
  EXPECT_EQ(storage->token_file(), path);
  ASSERT_TRUE(storage->save_token_android("acc\u00e9", "ref"));
  EXPECT_EQ(cap.lines(),
            (std::vector<std::string>{"INFO Created Android Keystore AES key: tarn5_token_aes_key",
                                      "INFO Saved encrypted token file: " + path}));
  // {"iv": "...", "ciphertext": "..."} on one line, and nothing else in it.
  const std::string text = *read_file_bytes(path);
  const auto record = file_record();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record.begin().key(), "iv");
  EXPECT_EQ(text, "{\"iv\": " + record["iv"].dump() +
                      ", \"ciphertext\": " + record["ciphertext"].dump() + "}");
  EXPECT_EQ(decrypted_file(), R"({"access":"acc\u00e9","refresh":"ref"})");

  const auto first = text;
  cap.clear();
  ASSERT_TRUE(storage->save_token_android("acc\u00e9", "ref"));
  EXPECT_FALSE(cap.contains("Created Android Keystore AES key"));
  // The same pair under the same key must still give a different file, as the iv has to be new for
  // each save.
  EXPECT_NE(*read_file_bytes(path), first);
  EXPECT_EQ(storage->load_token_android(),
            nlohmann::json::parse(R"({"access":"acc\u00e9","refresh":"ref"})"));
  EXPECT_EQ(adapter.load(), (TokenPair{"acc\u00e9", "ref"}));
  EXPECT_EQ(testsupport::mode_of(path), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AndroidTokenStorageTest, ARefreshTokenOfNoValueIsStoredAsNull) {
  ASSERT_TRUE(storage->save_token_android("acc"));
  // The member stays in the record with null and is not left out.
  EXPECT_EQ(decrypted_file(), R"({"access":"acc","refresh":null})");
  EXPECT_EQ(adapter.load(), (TokenPair{"acc", std::nullopt}));
}

TEST_F(AndroidTokenStorageTest, NoFileLoadsAsNothingWithoutTouchingTheKeyStore) {
  EXPECT_EQ(adapter.load(), TokenPair{});
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{
                             "INFO Token file not found: " + storage->token_file().string(),
                             "INFO No saved token found in Android storage."}));
  // A load that got as far as the key would create one, as the lost-key test below shows. The
  // missing file must therefore be noticed first.
  EXPECT_FALSE(keystore->contains_alias(AndroidTokenStorage::KEY_ALIAS));
}

TEST_F(AndroidTokenStorageTest, DamagedFilesLoadAsNothingAndStayInPlace) {
  ASSERT_TRUE(storage->save_token_android("a", "r"));
  const auto good = file_record();
  // Changes the lowest bit of the first byte and encodes again, so the text is still valid Base64
  // and the failure comes from decryption, not from decoding.
  const auto flip = [](std::string b64) {
    std::string raw = *base64_decode(b64, Base64Alphabet::standard);
    raw[0] = static_cast<char>(raw[0] ^ 1);
    return base64_encode(raw, Base64Alphabet::standard);
  };
  struct Case {
    std::string content;
    const char* line;
  };
  // An empty, absent or null field counts as missing and gives a warning, while a text that cannot
  // be parsed, decoded or decrypted gives an error. The flipped rows differ from a good file in
  // one bit, once in the iv and once in the ciphertext.
  const Case cases[] = {
      {R"({"iv": "", "ciphertext": "abcd"})", "WARNING Token file missing iv/ciphertext"},
      {R"({"iv": "abcd"})", "WARNING Token file missing iv/ciphertext"},
      {R"({"iv": null, "ciphertext": "abcd"})", "WARNING Token file missing iv/ciphertext"},
      {"", "ERROR load_token_android failed"},
      {good.dump().substr(0, 20), "ERROR load_token_android failed"},
      {"[1, 2]", "ERROR load_token_android failed"},
      {R"({"iv": "%%%", "ciphertext": "abcd"})", "ERROR load_token_android failed"},
      {nlohmann::json{{"iv", flip(good["iv"])}, {"ciphertext", good["ciphertext"]}}.dump(),
       "ERROR load_token_android failed"},
      {nlohmann::json{{"iv", good["iv"]}, {"ciphertext", flip(good["ciphertext"])}}.dump(),
       "ERROR load_token_android failed"},
      // Shapes no token file has: nested past the limit, larger than a token file may be.
      {testsupport::shaped(good.dump(), testsupport::JsonShape::deep,
                           tarnjson::TOKEN_FILE.max_bytes),
       "ERROR load_token_android failed: the token file is refused: nested deeper"},
      {testsupport::shaped(good.dump(), testsupport::JsonShape::huge,
                           tarnjson::TOKEN_FILE.max_bytes),
       "ERROR load_token_android failed"},
  };
  for (const auto& c : cases) {
    write_private_file(storage->token_file(), c.content);
    cap.clear();
    EXPECT_EQ(storage->load_token_android(), std::nullopt) << c.line;
    ASSERT_FALSE(cap.lines().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message stays open.
    EXPECT_EQ(cap.lines()[0].rfind(c.line, 0), 0u) << cap.lines()[0].substr(0, 200);
    // A failed load leaves the file as it was, byte for byte.
    EXPECT_EQ(read_file_bytes(storage->token_file()), c.content);
    EXPECT_EQ(adapter.load(), TokenPair{});
  }
}

TEST_F(AndroidTokenStorageTest, APayloadThatIsNotARecordOrHasNoAccessIsNothing) {
  // Seals a chosen plaintext with the storage's key, so that decryption succeeds and the checks
  // behind it are reached. The save below runs before the first call, so the key exists by then.
  const auto write_payload = [&](const std::string& plaintext) {
    const auto sealed = keystore->encrypt(AndroidTokenStorage::KEY_ALIAS, plaintext);
    write_private_file(
        storage->token_file(),
        nlohmann::json{{"iv", base64_encode(sealed.iv, Base64Alphabet::standard)},
                       {"ciphertext", base64_encode(sealed.ciphertext, Base64Alphabet::standard)}}
            .dump());
  };
  ASSERT_TRUE(storage->save_token_android("a", "r"));
  write_payload("[1]");
  cap.clear();
  EXPECT_EQ(storage->load_token_android(), std::nullopt);
  EXPECT_TRUE(cap.contains("Decrypted token payload is not a dict"));
  write_payload(testsupport::nested_arrays(1000));
  cap.clear();
  EXPECT_EQ(storage->load_token_android(), std::nullopt);
  EXPECT_TRUE(cap.contains("the decrypted payload is refused: nested deeper than 32 levels"));
  // The storage hands such a record on as it is. It is the adapter that needs a non-empty access
  // token and gives up the whole pair without one, the refresh token included.
  for (const char* payload : {R"({"access":"","refresh":"r"})", R"({"refresh":"r"})"}) {
    write_payload(payload);
    EXPECT_TRUE(storage->load_token_android().has_value());
    cap.clear();
    EXPECT_EQ(adapter.load(), TokenPair{}) << payload;
    EXPECT_TRUE(cap.contains("No saved token found in Android storage."));
  }
}

TEST_F(AndroidTokenStorageTest, ALostKeyMakesTheFileUnreadableUntilTheNextSave) {
  ASSERT_TRUE(storage->save_token_android("a", "r"));
  ASSERT_TRUE(storage->delete_keystore_key_android());
  cap.clear();
  // The load makes a new key under the old alias, and that key cannot open what the deleted one
  // sealed. The next save writes the file anew under the new key, which ends the trouble.
  EXPECT_EQ(storage->load_token_android(), std::nullopt);
  EXPECT_TRUE(cap.contains("Created Android Keystore AES key: tarn5_token_aes_key"));
  EXPECT_TRUE(cap.contains("load_token_android failed"));
  ASSERT_TRUE(storage->save_token_android("b", "s"));
  EXPECT_EQ(adapter.load(), (TokenPair{"b", "s"}));
}

TEST_F(AndroidTokenStorageTest, ClearRemovesTheFileAndKeepsTheKey) {
  // Nothing has been saved yet: removing what is not there succeeds and logs nothing.
  EXPECT_TRUE(storage->clear_token_android());
  EXPECT_TRUE(storage->delete_keystore_key_android());
  EXPECT_TRUE(cap.lines().empty());
  adapter.save("a", "r");
  cap.clear();
  adapter.clear();
  EXPECT_FALSE(fs::exists(storage->token_file()));
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{"INFO Deleted token file: " +
                                                   storage->token_file().string()}));
  EXPECT_TRUE(keystore->contains_alias(AndroidTokenStorage::KEY_ALIAS));
}

TEST_F(AndroidTokenStorageTest, AFailedSaveIsLoggedAndReportedFalse) {
  // A plain file now has the name of the data folder, so no token file can be created below it.
  write_private_file(dir.path() / "data", "a file where the folder should be");
  EXPECT_FALSE(storage->save_token_android("a", "r"));
  EXPECT_TRUE(cap.contains("save_token_android failed"));
  // The token manager hears of it as it does from the desktop file.
  EXPECT_THROW(adapter.save("a", "r"), std::runtime_error);
}

}  // namespace
}  // namespace credstore
