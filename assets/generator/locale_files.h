// The two language files: their checks (same keys, every key the shell reads, no empty text)
// and the translation record built from them, which maps each caption of a translatable table
// widget to the same caption in the other language, in both directions.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// What is wrong with the pair of parsed files; empty when they are fit to ship.
std::vector<std::string> language_problems(const nlohmann::json& chn, const nlohmann::json& eng);

// Chinese caption -> English caption and English -> Chinese for every translated caption key;
// throws std::runtime_error when one text would need two translations.
nlohmann::ordered_json translation_record(const nlohmann::json& chn, const nlohmann::json& eng);

struct LocaleFiles {
  std::string chn_text;  // the files exactly as written, copied unchanged
  std::string eng_text;
  nlohmann::ordered_json translation;
};

// Reads "language_chn.json" and "language_eng.json" from `dir`; throws std::runtime_error
// naming the file and every problem when one is missing, is not JSON or fails the checks.
LocaleFiles read_locale_files(const std::filesystem::path& dir);

// Writes the two files and "language.json" under `out`/locales.
void write_locale_files(const LocaleFiles& files, const std::filesystem::path& out);

}  // namespace assetgen
