// The Android token file as the token manager loads it at start, in a scratch data folder, under
// the key store stand-in's key. The first byte chooses what the input is: the file itself, or the
// text its ciphertext decrypts to. A load changes no file; it holds a pair exactly when the file is
// a JSON record with the Base64 IV and ciphertext of a text sealed under the key, and that text is
// a JSON record, both within the limits of a token file, whose "access" is a non-empty text.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <fuzz/scratch_folder.h>
#include <platform/secure/keystore.h>
#include <services/credstore/android_token_storage.h>
#include <services/credstore/base64.h>
#include <services/credstore/fuzz/token_manager_check.h>
#include <services/credstore/json_text.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

using credstore::AndroidTokenStorage;
using credstore::Base64Alphabet;
using credstore::TokenPair;
using fuzz::require;

std::optional<std::string> opened(platform::Keystore& keystore, const std::string& file) {
  const auto record = credstore::fuzzing::token_record(file);
  if (!record) return std::nullopt;
  const auto text = [&](const char* name) {
    const auto it = record->find(name);
    return it != record->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const auto iv = credstore::base64_decode(text("iv"), Base64Alphabet::standard);
  const auto ciphertext = credstore::base64_decode(text("ciphertext"), Base64Alphabet::standard);
  if (!iv || !ciphertext || iv->empty() || ciphertext->empty()) return std::nullopt;
  try {
    return keystore.decrypt(AndroidTokenStorage::KEY_ALIAS, *iv, *ciphertext);
  } catch (const platform::KeystoreError&) {
    return std::nullopt;
  }
}

TokenPair expected_pair(const std::optional<std::string>& plaintext) {
  const auto record = credstore::fuzzing::token_record(plaintext);
  if (!record) return {};
  const auto access = record->find("access");
  if (access == record->end() || !access->is_string() || access->get<std::string>().empty())
    return {};
  const auto refresh = record->find("refresh");
  return {access->get<std::string>(), refresh != record->end() && refresh->is_string()
                                          ? std::optional(refresh->get<std::string>())
                                          : std::nullopt};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder data_dir;
  static const fuzz::ScratchFolder keystore_dir;
  static const auto keystore = [] {
    auto k = platform::open_keystore(keystore_dir.path());
    k->generate_key(AndroidTokenStorage::KEY_ALIAS);
    return k;
  }();
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const bool sealed_text = input.byte() & 1;
  const std::string bytes(input.rest());

  std::string file = bytes;
  if (sealed_text) {
    const auto sealed = keystore->encrypt(AndroidTokenStorage::KEY_ALIAS, bytes);
    file = credstore::spaced_json_object(
        {{"iv", credstore::base64_encode(sealed.iv, Base64Alphabet::standard)},
         {"ciphertext", credstore::base64_encode(sealed.ciphertext, Base64Alphabet::standard)}});
  }
  data_dir.reset(AndroidTokenStorage::FILE_NAME, file);
  const auto before = data_dir.contents();

  auto tokens = credstore::fuzzing::token_manager(std::make_unique<credstore::AndroidTokenStore>(
      std::make_shared<AndroidTokenStorage>(keystore, data_dir.path())));
  require(data_dir.contents() == before, "loading changes no file");
  credstore::fuzzing::check_loaded(*tokens, expected_pair(opened(*keystore, file)));
  return 0;
}
