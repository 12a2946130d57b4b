// The local record files as the storage reads them: the settings, the install record and the saved
// game (the first byte chooses which), each in a scratch copy of the data folder. A record is read
// exactly when the file is a JSON object within its kind's limits, as the value the text holds; a
// file read is left as it was, and one refused is kept aside, byte for byte, as "<name>.corrupt",
// with nothing else in the folder changed. A record read, saved and read again is the same record,
// written one member per line; grown to its kind's size limit, it is either refused by the save,
// which keeps the last good file, or saved and read back as itself.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/log_to_nowhere.h>
#include <fuzz/scratch_folder.h>
#include <packages/tarnwick_storage/storage.h>
#include <tarnjson/json_limits.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using fuzz::require;
using tarnwick_storage::Record;
using tarnwick_storage::Storage;

struct Kind {
  std::string (Storage::*path)() const;
  std::optional<Record> (Storage::*load)() const;
  void (Storage::*save)(const Record&) const;
  tarnjson::JsonLimits limits;
};

const Kind KINDS[] = {
    {&Storage::params_path, &Storage::load_params, &Storage::save_params, tarnjson::SETTINGS_FILE},
    {&Storage::meta_data_path, &Storage::load_install_meta, &Storage::save_install_meta,
     tarnjson::INSTALL_RECORD},
    {&Storage::game_state_path, &Storage::load_game_state, &Storage::save_game_state,
     tarnjson::SAVED_GAME},
};

// Characters a JSON text writes as themselves, as two bytes, and as six.
constexpr char PADDING[] = {'x', '"', '\\', '\x01'};

std::size_t lines_of(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const Kind& kind = KINDS[input.choice(std::size(KINDS))];
  // Whether the record read is then grown to its kind's size limit, with which character and how
  // near the limit: a text whose escapes carry it past the limit on disk.
  const std::uint8_t grow = input.byte();
  const char filler = PADDING[input.choice(std::size(PADDING))];
  const std::size_t short_of = input.byte() * 8u;
  const std::string bytes(input.rest());

  const Storage storage(folder.path());
  const std::string name = std::filesystem::path((storage.*kind.path)()).filename().string();
  folder.reset(name, bytes);

  const auto loaded = (storage.*kind.load)();
  const auto expected = fuzz::expected_ordered_json(bytes, kind.limits);
  require(loaded.has_value() == (expected && expected->is_object()),
          "a record is read exactly when the file is a JSON object within its limits");
  if (!loaded) {
    require(folder.contents() == fuzz::FolderContents{{name + ".corrupt", bytes}},
            "a refused file is kept aside whole, and nothing else changes");
    return 0;
  }
  require(*loaded == *expected, "the record read is the file's value");
  require(folder.contents() == fuzz::FolderContents{{name, bytes}}, "reading changes no file");

  (storage.*kind.save)(*loaded);
  const std::string written = folder.contents().at(name);
  require(lines_of(written) == (loaded->empty() ? 1 : loaded->size() + 2),
          "a record is written one member per line");
  require((storage.*kind.load)() == loaded, "a record saved reads back as itself");

  if (grow % 4 != 0) return 0;
  Record grown = *loaded;
  const std::size_t escaped = filler == 'x' ? 1 : filler == '\x01' ? 6 : 2;
  grown["padding"] =
      std::string((kind.limits.max_bytes - std::min(short_of, kind.limits.max_bytes)) /
                      (grow % 8 == 0 ? 1 : escaped),
                  filler);
  bool saved = true;
  try {
    (storage.*kind.save)(grown);
  } catch (const tarnwick_storage::StorageError&) {
    saved = false;
  }
  if (saved) {
    require((storage.*kind.load)() == grown, "a record saved at its limit reads back as itself");
  } else {
    require(folder.contents().at(name) == written, "a refused save keeps the last good file");
  }
  return 0;
}
