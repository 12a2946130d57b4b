/*
 * Exercises the key store through its interface on a temporary folder: a key's life across two
 * instances, then the aliases it must refuse.
 */
#include <platform/secure/keystore.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

using testsupport::TempDir;

TEST(StandinKeystore, KeepsKeysAcrossInstancesUntilDeleted) {
  TempDir dir;
  const auto store = open_keystore(dir.path() / "keys");
  // The "keys" folder does not exist yet, which must read as no key and not as a failure of its
  // own.
  EXPECT_FALSE(store->contains_alias("tarn5_token_aes_key"));
  EXPECT_THROW(store->encrypt("tarn5_token_aes_key", "x"), KeystoreError);

  store->generate_key("tarn5_token_aes_key");
  EXPECT_TRUE(store->contains_alias("tarn5_token_aes_key"));
  const auto key_file = dir.path() / "keys" / "tarn5_token_aes_key.key";
  EXPECT_EQ(testsupport::mode_of(key_file),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const GcmSealed sealed = store->encrypt("tarn5_token_aes_key", "tokens");

  // Another handle on the same folder sees the same key, as a new process would.
  const auto again = open_keystore(dir.path() / "keys");
  EXPECT_EQ(again->decrypt("tarn5_token_aes_key", sealed.iv, sealed.ciphertext), "tokens");

  // A replaced key no longer opens what the old one sealed.
  again->generate_key("tarn5_token_aes_key");
  // The first instance reads the key file again, gets the key the second one wrote, and the tag
  // check fails.
  EXPECT_THROW(store->decrypt("tarn5_token_aes_key", sealed.iv, sealed.ciphertext), KeystoreError);

  store->delete_entry("tarn5_token_aes_key");
  EXPECT_FALSE(store->contains_alias("tarn5_token_aes_key"));
  // The entry is already gone, and a second delete must still succeed.
  EXPECT_NO_THROW(store->delete_entry("tarn5_token_aes_key"));
}

TEST(StandinKeystore, RefusesAliasesThatAreNotPlainNames) {
  TempDir dir;
  const auto store = open_keystore(dir.path());
  for (const char* alias : {"", "../escape", "a/b", ".hidden"}) {
    EXPECT_THROW(store->generate_key(alias), KeystoreError) << alias;
  }
  // Where "../escape" would have landed if the alias had been joined to the folder unchecked.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.key"));
}

}  // namespace
}  // namespace platform
