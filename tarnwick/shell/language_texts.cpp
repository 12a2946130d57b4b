#include <tarnwick/shell/language_texts.h>

#include <assets/language_keys.h>
#include <platform/secure/private_file.h>
#include <tarnjson/json_limits.h>
#include <tarnwick/shell/round_state.h>

namespace tarnwick::shell {

std::optional<nlohmann::json> LanguageTexts::value(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return *it;
}

std::string LanguageTexts::get_text(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::vector<std::string> LanguageTexts::player_level_titles() const {
  std::vector<std::string> titles;
  const auto it = values_.find("player_level_titles");
  if (it == values_.end() || !it->is_array()) return titles;
  for (const auto& t : *it) titles.push_back(t.is_string() ? t.get<std::string>() : std::string());
  return titles;
}

std::string LanguageTexts::level_title(long long level) const {
  const auto titles = player_level_titles();
  if (titles.empty()) return {};
  return titles[clamp_index(level, titles.size())];
}

std::string LanguageTexts::suit_name(std::string_view code) const {
  const std::string key(code);
  const auto it = values_.find("suit_names");
  // at() after contains(): g++ 12 at -O3 takes the inner iterator's end() for a null dereference.
  if (it != values_.end() && it->is_object() && it->contains(key)) {
    const nlohmann::json& name = it->at(key);
    if (name.is_string()) return name.get<std::string>();
  }
  return key;
}

void LanguageTexts::assign_from(const nlohmann::json& file, bool is_initialization) {
  nlohmann::json next = values_;
  auto take = [&](std::string_view key) {
    const auto it = file.find(key);
    if (it == file.end())
      throw LanguageFileError("language file lacks the key " + std::string(key));
    next[std::string(key)] = *it;
  };
  for (const auto key : assets::LANGUAGE_KEYS) take(key);
  if (is_initialization)
    for (const auto key : assets::INITIAL_LANGUAGE_KEYS) take(key);
  values_ = std::move(next);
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
  if (!parsed && problem.broke_limit())
    throw LanguageFileError("the language file " + path + " is refused: " + problem.reason);
  if (!parsed || !parsed->is_object())
    throw LanguageFileError("the language file " + path + " is not a JSON object");
  return std::move(*parsed);
}

}  // namespace tarnwick::shell
