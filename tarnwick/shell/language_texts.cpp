/*
 * Reads a language file and turns it into lookup tables. read_language_file reports each way of
 * failing as LanguageFileError, and assign_from copies the wanted keys out of the parsed object.
 * Lookups never throw for an unknown key: they fall back to an empty text or to the suit code.
 */
#include <tarnwick/shell/language_texts.h>

#include <nlohmann/json.hpp>

#include <assets/language_keys.h>
#include <platform/secure/private_file.h>
#include <tarnjson/json_limits.h>
#include <tarnjson/read_json.h>
#include <tarnwick/shell/round_state.h>

namespace tarnwick::shell {

std::string LanguageTexts::get_text(std::string_view key) const {
  const auto it = texts_.find(key);
  return it == texts_.end() ? std::string() : it->second;
}

std::vector<std::string> LanguageTexts::player_level_titles() const { return level_titles_; }

std::string LanguageTexts::level_title(long long level) const {
  // An empty table has no index to clamp to, so it is answered first.
  if (level_titles_.empty()) return {};
  return level_titles_[clamp_index(level, level_titles_.size())];
}

std::string LanguageTexts::suit_name(std::string_view code) const {
  const auto it = suit_names_.find(code);
  return it == suit_names_.end() ? std::string(code) : it->second;
}

void LanguageTexts::assign_from(const nlohmann::json& file, bool is_initialization) {
  // All changes go to a copy that replaces this object only at the end, so a throw midway leaves
  // the old texts whole. Starting from the current content also keeps the start-up texts when they
  // are not read again.
  LanguageTexts next = *this;
  auto take = [&](std::string_view key) {
    const auto it = file.find(key);
    if (it == file.end())
      throw LanguageFileError("language file lacks the key " + std::string(key));
    const std::string name(key);
    // The key is recorded whatever its type, and a value that is not a text drops the earlier
    // text, so the previous language does not show through.
    next.keys_.insert(name);
    if (it->is_string())
      next.texts_[name] = it->get<std::string>();
    else
      next.texts_.erase(name);
    if (key == assets::LEVEL_TITLES_KEY) {
      // A title that is not a text still takes its place: "A", 5, "C" becomes "A", "", "C", and
      // index 2 stays "C".
      next.level_titles_.clear();
      if (it->is_array())
        for (const auto& t : *it)
          next.level_titles_.push_back(t.is_string() ? t.get<std::string>() : std::string());
    }
    if (key == assets::SUIT_NAMES_KEY) {
      next.suit_names_.clear();
      if (it->is_object())
        for (const auto& [code, suit] : it->items())
          if (suit.is_string()) next.suit_names_[code] = suit.get<std::string>();
    }
  };
  for (const auto key : assets::LANGUAGE_KEYS) take(key);
  if (is_initialization)
    for (const auto key : assets::INITIAL_LANGUAGE_KEYS) take(key);
  *this = std::move(next);
}

nlohmann::json read_language_file(const std::string& path) {
  std::optional<std::string> text;
  try {
    text = platform::read_file_bytes(path, tarnjson::LANGUAGE_FILE.max_bytes);
  } catch (const platform::PrivateFileError& e) {
    throw LanguageFileError("cannot read the language file: " + std::string(e.what()));
  }
  if (!text) throw LanguageFileError("cannot open the language file " + path);
  tarnjson::JsonProblem problem;
  auto parsed = tarnjson::read_json(*text, tarnjson::LANGUAGE_FILE, &problem);
  // A broken limit is told apart first, because only then does the message carry the parser's
  // reason.
  if (!parsed && problem.broke_limit())
    throw LanguageFileError("the language file " + path + " is refused: " + problem.reason);
  if (!parsed || !parsed->is_object())
    throw LanguageFileError("the language file " + path + " is not a JSON object");
  return std::move(*parsed);
}

}  // namespace tarnwick::shell
