// The interface texts of the card table and the game's messages, read from the current language's
// file ("locales/language_chn.json" or "locales/language_eng.json") by set_gui_language.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::shell {

class LanguageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LanguageTexts {
 public:
  // Whether a file gave the key (whatever its value).
  bool has(std::string_view key) const { return keys_.find(key) != keys_.end(); }
  // A text key's text; empty when it is missing or not a text.
  std::string get_text(std::string_view key) const;
  std::vector<std::string> player_level_titles() const;
  // The title of a title level, the level clamped to the table; empty when there is none.
  std::string level_title(long long level) const;
  // The display name of a suit code ("♠" ... "BJ", "RJ"); the code itself when unnamed.
  std::string suit_name(std::string_view code) const;
  bool empty() const { return keys_.empty(); }

  // Takes the 39 keys of assets::LANGUAGE_KEYS, and with `is_initialization` the 14 of
  // assets::INITIAL_LANGUAGE_KEYS (which keep the start-up language for the run). All or
  // nothing: a file that lacks a key throws LanguageFileError naming it and changes nothing.
  void assign_from(const nlohmann::json& file, bool is_initialization);

 private:
  using TextMap = std::map<std::string, std::string, std::less<>>;
  std::set<std::string, std::less<>> keys_;
  TextMap texts_;                          // the keys whose value is a text
  std::vector<std::string> level_titles_;  // a title that is not a text reads as ""
  TextMap suit_names_;                     // the names that are texts
};

// The parsed file; throws LanguageFileError when it cannot be read, breaks the limits of a
// language file or is not a JSON object.
nlohmann::json read_language_file(const std::string& path);

}  // namespace tarnwick::shell
