/*
 * Keeps one install record across runs: a stored record with a usable identifier is brought up to
 * date, and otherwise a new one is built from the given sources and saved. Date and identifier
 * come in as functions, so a caller can supply fixed values.
 */
#include <tarnwick/shell/install_identity.h>

#include <tarnlog/logger.h>

#include <QDateTime>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <filesystem>

namespace tarnwick::shell {

using tarnwick_storage::Record;

namespace {

// The only place that sets "first_seen"; later runs change just the version and platform.
Record new_record(const std::string& app_version, const std::string& platform,
                  const IdentitySources& sources) {
  Record meta = Record::object();
  meta["install_id"] = sources.new_install_id();
  meta["first_seen"] = sources.today_utc();
  meta["app_version"] = app_version;
  meta["platform"] = platform;
  return meta;
}

// Sets a text field, answering whether it changed; an absent field always changes.
bool update(Record& meta, const char* key, const std::string& value) {
  // A stored value of another type, such as a number, also counts as changed and is replaced by
  // the text.
  const auto it = meta.find(key);
  if (it != meta.end() && it->is_string() && it->get<std::string>() == value) return false;
  meta[key] = value;
  return true;
}

}  // namespace

IdentitySources system_identity_sources() {
  return {
      [] { return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate).toStdString(); },
      [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); },
  };
}

Record load_or_create_install_meta(const tarnwick_storage::Storage& storage,
                                   const std::string& app_version, const std::string& platform,
                                   const IdentitySources& sources) {
  std::error_code ec;
  std::optional<Record> loaded;
  // A missing file skips the load, so a first run creates its identity without the warning below.
  if (std::filesystem::exists(storage.meta_data_path(), ec)) loaded = storage.load_install_meta();
  if (loaded) {
    Record meta = std::move(*loaded);
    const auto id = meta.find("install_id");
    if (id != meta.end() && id->is_string() && !id->get<std::string>().empty()) {
      bool changed = update(meta, "app_version", app_version);
      // The call stands left of the || because a version change would otherwise short-circuit it
      // and leave the old platform in the record.
      changed = update(meta, "platform", platform) || changed;
      if (changed) storage.save_install_meta(meta);
      return meta;
    }
    TARN_LOG_WARN("Install metadata has no usable install_id; creating a new identity.");
  }
  Record meta = new_record(app_version, platform, sources);
  storage.save_install_meta(meta);
  return meta;
}

}  // namespace tarnwick::shell
