/*
 * Gives typed access to a JSON settings record. Reads go through two helpers that turn a missing
 * or mistyped member into no value, while each setter writes one key and leaves the others alone.
 * Nothing here touches the disk: a change lasts only once the record is saved elsewhere.
 */
#include <tarnwick/shell/settings_record.h>

#include <nlohmann/json.hpp>

#include <utility>

namespace tarnwick::shell {

namespace {

// A null counts as no text, which is how a nickname removed by clear_nickname reads back as no
// value.
std::optional<std::string> text_of(const Record& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Strict about type: a stored 1 or "true" gives no value instead of being converted.
std::optional<bool> flag_of(const Record& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

}  // namespace

// Starts as an empty object, not null, so it is stored as {} and lookups find no member.
SettingsRecord::SettingsRecord() : record_(Record::object()) {}

SettingsRecord::SettingsRecord(Record record) : record_(std::move(record)) {}

std::optional<std::string> SettingsRecord::nickname() const {
  return text_of(*record_, "nickname");
}

std::optional<bool> SettingsRecord::music_on() const { return flag_of(*record_, "music_on"); }

std::optional<bool> SettingsRecord::sound_effect_on() const {
  return flag_of(*record_, "sound_effect_on");
}

void SettingsRecord::set_nickname(const std::string& nickname) {
  (*record_)["nickname"] = nickname;
}

// The key stays in the record with a null value; it is not erased.
void SettingsRecord::clear_nickname() { (*record_)["nickname"] = nullptr; }

void SettingsRecord::set_language(const std::string& language) {
  (*record_)["language"] = language;
}

void SettingsRecord::set_background_theme(const std::string& theme) {
  (*record_)["background_theme"] = theme;
}

void SettingsRecord::set_avatar_files(const std::vector<std::string>& files) {
  (*record_)["avatar_files"] = files;
}

void SettingsRecord::set_music_file(const std::string& file) { (*record_)["music_file"] = file; }

void SettingsRecord::set_music_on(bool on) { (*record_)["music_on"] = on; }

void SettingsRecord::set_sound_effect_on(bool on) { (*record_)["sound_effect_on"] = on; }

void SettingsRecord::set_first_time_run(bool first) { (*record_)["first_time_run"] = first; }

}  // namespace tarnwick::shell
