// The install identity: a random identifier made on the first run and kept, with the first-run
// date, the version and the platform, in the install metadata file.
#pragma once

#include <packages/tarnwick_storage/storage.h>

#include <functional>
#include <string>

namespace tarnwick::shell {

struct IdentitySources {
  std::function<std::string()> today_utc;       // "YYYY-MM-DD"
  std::function<std::string()> new_install_id;  // a canonical UUID version 4
};

// The real sources: QUuid's random UUID and the UTC date of now.
IdentitySources system_identity_sources();

// Loads the record (writing it only when the version or platform changed), or creates and stores
// a new one. A record without a text "install_id" gets a new identity. Throws StorageError.
tarnwick_storage::Record load_or_create_install_meta(const tarnwick_storage::Storage& storage,
                                                     const std::string& app_version,
                                                     const std::string& platform,
                                                     const IdentitySources& sources);

}  // namespace tarnwick::shell
