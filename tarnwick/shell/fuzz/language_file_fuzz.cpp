// A language file as the shell reads it on a language change, from a scratch copy (the first byte
// chooses whether this is the start-up reading). The file is read exactly when it is a JSON object
// within the limits of a language file, as the value it holds, and stays as it was. The texts take
// it all or nothing: a file that lacks a key leaves every text as it was; one that has them all
// gives each key the file's value and leaves the start-up captions alone after start-up. The
// look-ups of titles, suit names and texts then answer for any level and any code.
#include <assets/language_keys.h>
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/scratch_folder.h>
#include <rulewright/rules/card.h>
#include <tarnjson/json_limits.h>
#include <tarnwick/shell/language_texts.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::require;
using nlohmann::json;
using tarnwick::shell::LanguageTexts;

std::vector<std::string_view> all_keys() {
  std::vector<std::string_view> keys(assets::LANGUAGE_KEYS.begin(), assets::LANGUAGE_KEYS.end());
  keys.insert(keys.end(), assets::INITIAL_LANGUAGE_KEYS.begin(),
              assets::INITIAL_LANGUAGE_KEYS.end());
  return keys;
}

// The texts as the start-up left them: every key holds "start:<key>".
LanguageTexts started() {
  json file = json::object();
  for (const auto key : all_keys()) file[std::string(key)] = "start:" + std::string(key);
  LanguageTexts texts;
  texts.assign_from(file, true);
  return texts;
}

// Everything the texts answer, key by key.
std::vector<std::string> answers_of(const LanguageTexts& texts) {
  std::vector<std::string> answers;
  for (const auto key : all_keys())
    // Built by append: g++ -O3 takes `"text" + std::string` here for an overlapping copy.
    answers.push_back(std::string(texts.has(key) ? "+" : "-").append(texts.get_text(key)));
  for (const auto& title : texts.player_level_titles()) answers.push_back("title:" + title);
  for (const std::string_view code : rulewright::CALLING_ORDER)
    answers.push_back("suit:" + texts.suit_name(code));
  return answers;
}

// The text a key's value gives: the value when it is a text, else "".
std::string text_of(const json& value) {
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool has_all(const json& file, bool is_initialization) {
  for (const auto key : assets::LANGUAGE_KEYS)
    if (!file.contains(key)) return false;
  if (is_initialization)
    for (const auto key : assets::INITIAL_LANGUAGE_KEYS)
      if (!file.contains(key)) return false;
  return true;
}

void look_up_everything(const LanguageTexts& texts) {
  for (const auto key : all_keys()) (void)texts.get_text(key);
  (void)texts.player_level_titles();
  for (const long long level : {LLONG_MIN, -1LL, 0LL, 1LL, 7LL, 1000LL, LLONG_MAX})
    (void)texts.level_title(level);
  for (const std::string_view code : rulewright::CALLING_ORDER) (void)texts.suit_name(code);
  for (const std::string_view code : {"", "TRUMP"}) (void)texts.suit_name(code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::Input input(data, size);
  const bool is_initialization = input.byte() & 1;
  const std::string bytes(input.rest());
  const std::string name = "language_eng.json";
  folder.reset(name, bytes);

  std::optional<json> file;
  try {
    file = tarnwick::shell::read_language_file((folder / name).string());
  } catch (const tarnwick::shell::LanguageFileError&) {
  }
  require(folder.contents() == fuzz::FolderContents{{name, bytes}}, "reading changes no file");
  const auto expected = fuzz::expected_json(bytes, tarnjson::LANGUAGE_FILE);
  require(file.has_value() == (expected && expected->is_object()),
          "a language file is read exactly when it is a JSON object within its limits");
  if (!file) return 0;
  require(*file == *expected, "the file reads as its value");

  LanguageTexts texts = started();
  const auto before = answers_of(texts);
  bool taken = true;
  try {
    texts.assign_from(*file, is_initialization);
  } catch (const tarnwick::shell::LanguageFileError&) {
    taken = false;
  }
  require(taken == has_all(*file, is_initialization), "a file is taken exactly when it is whole");
  if (!taken) {
    require(answers_of(texts) == before, "a file that lacks a key changes no text");
  } else {
    for (const auto key : assets::LANGUAGE_KEYS)
      require(texts.has(key) && texts.get_text(key) == text_of(file->at(key)),
              "each text is the file's");
    for (const auto key : assets::INITIAL_LANGUAGE_KEYS) {
      require(texts.get_text(key) ==
                  (is_initialization ? text_of(file->at(key)) : "start:" + std::string(key)),
              "the start-up captions change only at start-up");
    }
  }
  look_up_everything(texts);
  return 0;
}
