/*
 * Reads the two language files, checks them as a pair and derives the caption translations from
 * them. Problems are collected in one list and thrown together, so one run reports every fault the
 * checks find. The order matters: parsing needs the raw text, the checks need both parsed files,
 * and the translation record is built only when the list of problems is empty. The raw text is
 * kept beside the parsed form because it is the raw text that gets written; the JSON objects serve
 * just the checks and the record.
 */
#include <assets/generator/locale_files.h>

#include <assets/asset_names.h>
#include <assets/generator/asset_writer.h>
#include <assets/language_keys.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

using nlohmann::json;

// The type is tested first because get<std::string>() throws on a value that is not a string.
bool is_text(const json& value) { return value.is_string() && !value.get<std::string>().empty(); }

void check_value(const std::string& file, const std::string& key, const json& value,
                 std::vector<std::string>& problems) {
  // The key decides the expected shape: a fixed-length list for the level titles, a record for the
  // suit names, and a plain text for everything else.
  if (key == assets::LEVEL_TITLES_KEY) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(assets::TITLE_BELT_COUNT)) {
      problems.push_back(file + ": " + key + " must list " +
                         std::to_string(assets::TITLE_BELT_COUNT) + " titles");
      // A list of the wrong length is reported once and its titles are not looked at.
      return;
    }
    for (const json& title : value) {
      if (!is_text(title)) problems.push_back(file + ": " + key + " holds an empty title");
    }
  } else if (key == assets::SUIT_NAMES_KEY) {
    if (!value.is_object()) {
      problems.push_back(file + ": " + key + " must be a record");
      return;
    }
    // Just the known codes are looked up, so additional names in the record pass without a
    // message.
    for (std::string_view code : assets::SUIT_NAME_CODES) {
      const auto entry = value.find(std::string(code));
      if (entry == value.end() || !is_text(*entry)) {
        problems.push_back(file + ": " + key + " lacks a name for " + std::string(code));
      }
    }
  } else if (!is_text(value)) {
    problems.push_back(file + ": " + key + " must be a non-empty text");
  }
}

void check_file(const std::string& file, const json& texts, const json& other,
                std::vector<std::string>& problems) {
  // Merging both lists in a set means a key found in both is reported once, and missing keys come
  // out in sorted order.
  std::set<std::string> required(assets::LANGUAGE_KEYS.begin(), assets::LANGUAGE_KEYS.end());
  required.insert(assets::INITIAL_LANGUAGE_KEYS.begin(), assets::INITIAL_LANGUAGE_KEYS.end());
  for (const std::string& key : required) {
    if (!texts.contains(key)) problems.push_back(file + ": missing key " + key);
  }
  for (const auto& [key, value] : texts.items()) {
    check_value(file, key, value, problems);
    // This looks in one direction; language_problems calls check_file a second time with the files
    // swapped to cover the other.
    if (other.is_object() && !other.contains(key)) {
      problems.push_back(file + ": key " + key + " is not in the other language file");
    }
  }
}

std::string read_text(const std::filesystem::path& path) {
  // Binary mode prevents line-ending conversion, so the string holds the bytes on disk.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  // An empty file gives an empty string here and is rejected later by parse as invalid JSON.
  text << in.rdbuf();
  return text.str();
}

json parse(const std::filesystem::path& path, const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::exception& error) {
    throw std::runtime_error(path.string() + " is not valid JSON: " + error.what());
  }
}

}  // namespace

std::vector<std::string> language_problems(const json& chn, const json& eng) {
  std::vector<std::string> problems;
  for (const auto& [file, texts] :
       {std::pair{"language_chn.json", &chn}, {"language_eng.json", &eng}}) {
    if (!texts->is_object()) problems.push_back(std::string(file) + ": must hold one JSON record");
  }
  // Going on with a value that is not a record would report every required key as missing and bury
  // the real cause.
  if (!problems.empty()) return problems;
  check_file("language_chn.json", chn, eng, problems);
  check_file("language_eng.json", eng, chn, problems);
  return problems;
}

nlohmann::ordered_json translation_record(const json& chn, const json& eng) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  // Repeating a pair is harmless, so two keys may share a caption if they also share its
  // translation. With "A" to "B" stored, adding "A" to "C" throws. contains() comes first because
  // operator[] would insert a null entry for an absent caption.
  auto add = [&record](const std::string& from, const std::string& to) {
    if (record.contains(from) && record[from] != to) {
      throw std::runtime_error("the caption \"" + from + "\" would translate both to \"" +
                               record[from].get<std::string>() + "\" and to \"" + to + "\"");
    }
    record[from] = to;
  };
  // The ordered record keeps insertion order, so the output follows the key list, with the Chinese
  // caption of each new pair first.
  for (std::string_view key : assets::TRANSLATED_CAPTION_KEYS) {
    const std::string chn_text = chn.at(std::string(key)).get<std::string>();
    const std::string eng_text = eng.at(std::string(key)).get<std::string>();
    add(chn_text, eng_text);
    add(eng_text, chn_text);
  }
  return record;
}

LocaleFiles read_locale_files(const std::filesystem::path& dir) {
  const std::filesystem::path chn_path = dir / "language_chn.json";
  const std::filesystem::path eng_path = dir / "language_eng.json";
  // Both files are read before either is parsed, so an unreadable file is reported ahead of a
  // syntax error. The translation stays unset until the checks have passed.
  LocaleFiles files{read_text(chn_path), read_text(eng_path), {}};
  const json chn = parse(chn_path, files.chn_text);
  const json eng = parse(eng_path, files.eng_text);
  const std::vector<std::string> problems = language_problems(chn, eng);
  if (!problems.empty()) {
    std::string message = "the language files in " + dir.string() + " are not fit to ship:";
    for (const std::string& problem : problems) message += "\n  " + problem;
    throw std::runtime_error(message);
  }
  files.translation = translation_record(chn, eng);
  return files;
}

void write_locale_files(const LocaleFiles& files, const std::filesystem::path& out) {
  write_asset(out, assets::LANGUAGE_CHN_FILE, QByteArray::fromStdString(files.chn_text));
  write_asset(out, assets::LANGUAGE_ENG_FILE, QByteArray::fromStdString(files.eng_text));
  // dump(2) indents by two spaces and leaves Chinese characters as UTF-8 instead of escaping them.
  write_asset(out, assets::TRANSLATION_FILE,
              QByteArray::fromStdString(files.translation.dump(2) + "\n"));
}

}  // namespace assetgen
