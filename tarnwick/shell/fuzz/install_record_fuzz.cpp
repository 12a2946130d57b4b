// The install record as the shell loads it at start, from a scratch copy of the data folder (the
// first byte chooses whether the record's version and platform are the program's). The identity
// comes out whole: a non-empty identifier, the program's version and platform. A usable identity
// in the file is kept with every other member, and the file is rewritten only when the version or
// platform changed; a file without one gets a new identity; a refused file is kept aside whole.
// Afterwards the file holds the record the load answered.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/log_to_nowhere.h>
#include <fuzz/scratch_folder.h>
#include <tarnjson/json_limits.h>
#include <tarnwick/shell/install_identity.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::require;
using tarnwick_storage::Record;

constexpr const char* NEW_ID = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* TODAY = "2024-05-01";

bool text_member(const Record& r, const char* key, const std::string& value) {
  const auto it = r.find(key);
  return it != r.end() && it->is_string() && it->get<std::string>() == value;
}

bool usable_id(const Record& r) {
  const auto it = r.find("install_id");
  return it != r.end() && it->is_string() && !it->get<std::string>().empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const bool same_program = input.byte() & 1;
  const std::string version = same_program ? "1.0" : "1.1";
  const std::string platform = same_program ? "linux" : "android";
  const std::string bytes(input.rest());

  const tarnwick_storage::Storage storage(folder.path());
  const std::string name = "install_meta.json";
  folder.reset(name, bytes);

  const tarnwick::shell::IdentitySources sources{[] { return std::string(TODAY); },
                                                 [] { return std::string(NEW_ID); }};
  const Record meta =
      tarnwick::shell::load_or_create_install_meta(storage, version, platform, sources);
  require(usable_id(meta) && text_member(meta, "app_version", version) &&
              text_member(meta, "platform", platform),
          "the identity is whole");
  require(storage.load_install_meta() == meta, "the file holds the identity answered");

  const auto expected = fuzz::expected_ordered_json(bytes, tarnjson::INSTALL_RECORD);
  if (!expected || !expected->is_object()) {
    require(folder.contents().at(name + ".corrupt") == bytes, "a refused file is kept aside");
  }
  if (!expected || !expected->is_object() || !usable_id(*expected)) {
    require(text_member(meta, "install_id", NEW_ID) && text_member(meta, "first_seen", TODAY),
            "no usable identity gives a new one");
    return 0;
  }
  for (const auto& [key, value] : expected->items()) {
    if (key == "app_version" || key == "platform") continue;
    require(meta.contains(key) && meta.at(key) == value, "the stored identity is kept");
  }
  if (text_member(*expected, "app_version", version) &&
      text_member(*expected, "platform", platform))
    require(folder.contents() == fuzz::FolderContents{{name, bytes}},
            "an unchanged identity stays");
  return 0;
}
