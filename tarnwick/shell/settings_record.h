// The settings file's record, reached through typed members: the program reads and writes the
// members it knows by name and type, and the members it does not know stay as they were read, so
// the stored file keeps its form. Only settings_record.cpp reads the JSON.
#pragma once

#include <packages/tarnwick_storage/storage.h>
#include <tarnjson/json_box.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::shell {

using Record = tarnwick_storage::Record;

class SettingsRecord {
 public:
  SettingsRecord();               // an empty record
  SettingsRecord(Record record);  // NOLINT(google-explicit-constructor): the record as stored

  // What the settings file holds.
  const Record& record() const { return *record_; }

  // A member's value when the record holds one of the member's type; no value otherwise.
  std::optional<std::string> nickname() const;
  std::optional<bool> music_on() const;
  std::optional<bool> sound_effect_on() const;

  void set_nickname(const std::string& nickname);
  void clear_nickname();  // stored as null: the user has no nickname of their own
  void set_language(const std::string& language);
  void set_background_theme(const std::string& theme);
  void set_avatar_files(const std::vector<std::string>& files);
  void set_music_file(const std::string& file);
  void set_music_on(bool on);
  void set_sound_effect_on(bool on);
  void set_first_time_run(bool first);

  friend bool operator==(const SettingsRecord& a, const SettingsRecord& b) {
    return a.record_ == b.record_;
  }

 private:
  tarnjson::OrderedJsonBox record_;
};

}  // namespace tarnwick::shell
