/*
 * Checks how the record that identifies an installation is created, kept, updated and replaced.
 * Tests put a record or damaged text into a temporary data folder, call
 * load_or_create_install_meta with a fixed date and identifier, and compare the returned record
 * with what the storage then holds. A usable stored identity must survive later runs, and a fresh
 * one appears only when there is nothing usable. The real date and identifier sources are checked
 * for shape alone.
 */
#include <tarnwick/shell/install_identity.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>

namespace {

using tarnwick_storage::Record;
using testsupport::TempDir;

// "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx" with lower-case hexadecimal digits and N in 8, 9, a, b.
bool is_uuid4(const std::string& text) {
  // The length is tested first, because only then are the indexes 14 and 19 sure to exist.
  if (text.size() != 36 || text[14] != '4' ||
      std::string("89ab").find(text[19]) == std::string::npos)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    // The cast is needed because isdigit is undefined for negative values, which bytes above 127
    // become where char is signed. Capital A to F are refused.
    if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

// Checks the shape only, four digits, two and two with dashes between: "2026-99-99" would pass, as
// month and day have no range test.
bool is_iso_date(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The date source comes first and the identifier source second. Both return strings, so swapping
// them would still compile and put each value into the other's field.
tarnwick::shell::IdentitySources fixed_sources() {
  return {[] { return std::string("2026-12-26"); },
          [] { return std::string("0b8c2a3e-5f1d-4c7a-9e2b-1a2b3c4d5e6f"); }};
}

TEST(InstallIdentity, FirstRunCreatesAndStoresTheRecord) {
  TempDir dir;
  tarnwick_storage::Storage storage(dir.path());
  const auto meta =
      tarnwick::shell::load_or_create_install_meta(storage, "1.0", "linux", fixed_sources());
  const Record expected = {{"install_id", "0b8c2a3e-5f1d-4c7a-9e2b-1a2b3c4d5e6f"},
                           {"first_seen", "2026-12-26"},
                           {"app_version", "1.0"},
                           {"platform", "linux"}};
  EXPECT_EQ(meta, expected);
  EXPECT_EQ(meta.dump(), expected.dump());  // key order too
  // A record nested 100,000 levels (once std::bad_alloc) is a record that cannot be read.
  dir.write("install_meta.json", R"({"install_id": "x", "deep": )" + std::string(100000, '[') +
                                     std::string(100000, ']') + "}");
  // The unreadable record is replaced by a new one. It equals the first only because fixed_sources
  // gives the same date and identifier again; the .corrupt file checked next shows that the old
  // content was set aside.
  EXPECT_EQ(tarnwick::shell::load_or_create_install_meta(storage, "1.0", "linux", fixed_sources()),
            expected);
  EXPECT_TRUE(std::filesystem::exists(storage.meta_data_path() + ".corrupt"));
  EXPECT_EQ(storage.load_install_meta(), expected);
}

TEST(InstallIdentity, LaterRunsWriteOnlyWhenVersionOrPlatformChanged) {
  struct Case {
    const char* name;
    Record stored;
    std::string version, platform;
    bool written;
    Record expected;
  };
  const Record base = {{"install_id", "id-1"},
                       {"first_seen", "2025-01-01"},
                       {"app_version", "1.0"},
                       {"platform", "linux"}};
  Record no_platform = base;
  no_platform.erase("platform");
  Record updated = base;
  updated["app_version"] = "1.1";
  // The identity "id-1" and its first date stay in every case; the values of fixed_sources must
  // not turn up while the stored record is usable. A missing platform counts as a change and is
  // filled in.
  const std::vector<Case> cases = {
      {"same", base, "1.0", "linux", false, base},
      {"new version", base, "1.1", "linux", true, updated},
      {"no platform", no_platform, "1.0", "linux", true, base},
  };
  for (const auto& c : cases) {
    TempDir dir;
    tarnwick_storage::Storage storage(dir.path());
    storage.save_install_meta(c.stored);
    const auto before = std::filesystem::last_write_time(storage.meta_data_path());
    // Moving the file's time back an hour makes a write visible without sleeping. If it was saved
    // at 12:00, it now says 11:00: left alone it stays before the 11:30 limit used below,
    // rewritten it lands near 12:00 and counts as touched.
    std::filesystem::last_write_time(storage.meta_data_path(), before - std::chrono::hours(1));
    const auto meta = tarnwick::shell::load_or_create_install_meta(storage, c.version, c.platform,
                                                                   fixed_sources());
    EXPECT_EQ(meta, c.expected) << c.name;
    EXPECT_EQ(storage.load_install_meta(), c.expected) << c.name;
    const bool touched = std::filesystem::last_write_time(storage.meta_data_path()) >
                         before - std::chrono::minutes(30);
    EXPECT_EQ(touched, c.written) << c.name;
  }
}

TEST(InstallIdentity, UnusableIdentifierOrCorruptFileGivesANewIdentity) {
  // An identifier of the wrong type, a missing one, and text that is not JSON. The first two hold
  // a readable date of 2020, yet it must go as well: a new identifier starts with a new date.
  for (const std::string content : {R"({"install_id": 42, "first_seen": "2020-01-01"})",
                                    R"({"first_seen": "2020-01-01"})", "not json"}) {
    TempDir dir;
    tarnwick_storage::Storage storage(dir.path());
    dir.write("install_meta.json", content);
    const auto meta =
        tarnwick::shell::load_or_create_install_meta(storage, "1.0", "ios", fixed_sources());
    EXPECT_EQ(meta["install_id"], "0b8c2a3e-5f1d-4c7a-9e2b-1a2b3c4d5e6f") << content;
    EXPECT_EQ(meta["first_seen"], "2026-12-26") << content;
    EXPECT_EQ(storage.load_install_meta(), meta) << content;
  }
}

TEST(InstallIdentity, SystemSourcesGiveARandomUuid4AndAnIsoDate) {
  const auto sources = tarnwick::shell::system_identity_sources();
  const auto a = sources.new_install_id();
  EXPECT_TRUE(is_uuid4(a)) << a;
  // The identifier is drawn anew on each call, so two calls must differ.
  EXPECT_NE(a, sources.new_install_id());
  EXPECT_TRUE(is_iso_date(sources.today_utc())) << sources.today_utc();
}

}  // namespace
