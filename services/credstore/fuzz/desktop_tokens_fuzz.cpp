// The desktop token files as the token manager loads them at start, in a scratch home folder. The
// first byte chooses what the input is: the token file itself (under a good key file), the text a
// good token file decrypts to, the key file (beside a token file made under the target's fixed
// key, which an input may hold), or what follows the good key or the good token in its file (an
// editor's line break, anything). A load never throws and changes no file; it holds a pair exactly
// when the key file holds the key the token was made under (white space after either counts for
// nothing) and the decrypted text is a JSON record, within the limits of a token file, whose
// "access" and "refresh" are texts, null or absent.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <fuzz/scratch_folder.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/fernet.h>
#include <services/credstore/fuzz/token_manager_check.h>
#include <tarnjson/json_limits.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using credstore::TokenPair;
using credstore::fuzzing::token_member;
using fuzz::require;
namespace fernet = credstore::fernet;

enum class Part { token_file, decrypted_text, key_file, after_key, after_token };

// Fixed, so the corpus can hold it: the bytes 0 to 31, base64url.
constexpr const char* KEY_TEXT = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

std::string without_trailing_space(std::string text) {
  while (!text.empty() && std::string(" \t\n\r\v\f").find(text.back()) != std::string::npos)
    text.pop_back();
  return text;
}

std::optional<std::string> decrypted(const std::string& key_text, const std::string& token) {
  try {
    return fernet::decrypt(fernet::parse_key(key_text), without_trailing_space(token));
  } catch (const fernet::FernetError&) {
    return std::nullopt;
  }
}

TokenPair expected_pair(const std::optional<std::string>& plaintext) {
  const auto record = credstore::fuzzing::token_record(plaintext);
  if (!record) return {};
  bool valid = true;
  TokenPair pair{token_member(*record, "access", valid), token_member(*record, "refresh", valid)};
  return valid ? pair : TokenPair{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder home;
  static const std::string key_text = KEY_TEXT;
  static const std::string token =
      fernet::encrypt(fernet::parse_key(key_text), R"({"access": "a.b.c", "refresh": "r"})");
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const auto part = static_cast<Part>(input.choice(5));
  const std::string bytes(input.rest());

  home.clear();
  std::string key_file = key_text;
  std::string token_file = bytes;
  if (part == Part::decrypted_text)
    token_file = fernet::encrypt(fernet::parse_key(key_text), bytes);
  if (part == Part::key_file || part == Part::after_key) {
    key_file = part == Part::key_file ? bytes : key_text + bytes;
    token_file = token;
  }
  if (part == Part::after_token) token_file = token + bytes;
  home.write(credstore::DESKTOP_KEY_FILE, key_file);
  home.write(credstore::DESKTOP_TOKEN_FILE, token_file);
  const auto before = home.contents();

  auto tokens =
      credstore::fuzzing::token_manager(std::make_unique<credstore::DesktopTokenFile>(home.path()));
  require(home.contents() == before, "loading changes no file");
  // A key file longer than a key file may be is not read at all.
  const bool key_readable = key_file.size() <= tarnjson::KEY_FILE_BYTES;
  credstore::fuzzing::check_loaded(
      *tokens, key_readable ? expected_pair(decrypted(key_file, token_file)) : TokenPair{});
  return 0;
}
