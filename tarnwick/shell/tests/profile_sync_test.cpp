/*
 * Checks how a server profile is merged into the local parameters and the avatar list. The merge
 * yields the language, the new parameters, the avatars of the four seats and the avatar names to
 * send back, or no result if there is no profile to merge. The tests feed it JSON, both
 * well-formed and hostile, and compare the result with the local values it started from. Avatar
 * and language are checked in two places, since they must agree in the result and in the
 * parameters record.
 */
#include <tarnwick/shell/profile_sync.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using tarnwick::shell::Record;

TEST(SyncParamsFromProfile, LanguageAvatarAndNickname) {
  struct Case {
    const char* name;
    json profile;
    // What the merge falls back on when the profile has no usable avatar.
    std::string local_own;  // element 0 of the local avatar list and of params
    std::string language;
    std::string own;
    // Names to send back to the server. Empty if its avatar can stay as it is; filled if a path
    // was cut to a file name or the profile had no usable avatar.
    std::vector<std::string> updates;
  };
  // Just the exact text "zh-hans" gives CHN: "ZH-HANS", "zh" and a missing language all give ENG.
  // In the lost \a case the text holds a bell character where a backslash and an "a" once stood.
  // The merge reads it as those two again, so the part after the last backslash is "a" plus
  // "avatar_9.png", which is "aavatar_9.png".
  const std::vector<Case> cases = {
      {"built-in avatar",
       {{"language", "zh-hans"}, {"avatar", "avatar_22.png"}},
       "avatar_47.png",
       "CHN",
       "avatar_22.png",
       {}},
      {"web avatar with slashes",
       {{"language", "ZH-HANS"}, {"avatar", "https://x/y/a.png"}},
       "avatar_47.png",
       "ENG",
       "https://x/y/a.png",
       {}},
      {"windows path",
       {{"language", "zh"}, {"avatar", "C:\\Users\\me\\avatar_3.png"}},
       "avatar_47.png",
       "ENG",
       "avatar_3.png",
       {"avatar_3.png"}},
      {"windows path with a lost \\a",
       {{"avatar", "C:\\data\aavatar_9.png"}},
       "avatar_47.png",
       "ENG",
       "aavatar_9.png",
       {"aavatar_9.png"}},
      {"posix path",
       {{"language", "en"}, {"avatar", "/home/me/avatar_5.png"}},
       "avatar_47.png",
       "ENG",
       "avatar_5.png",
       {"avatar_5.png"}},
      {"no avatar, plain local",
       {{"nickname", "Kai"}},
       "avatar_26.png",
       "ENG",
       "avatar_26.png",
       {"avatar_26.png"}},
      {"no avatar, local path",
       {{"avatar", ""}},
       "/old/avatar_2.png",
       "ENG",
       "avatar_2.png",
       {"avatar_2.png"}},
      {"avatar not a text",
       {{"avatar", 12}},
       "avatar_22.png",
       "ENG",
       "avatar_22.png",
       {"avatar_22.png"}},
  };
  for (const auto& c : cases) {
    Record params = tarnwick::shell::params_default("/m.ogg");
    params["avatar_files"][0] = c.local_own;
    // The letters are markers for the other three seats; they must come out unchanged, as the
    // profile concerns seat 0 alone.
    std::vector<std::string> avatars = {c.local_own, "b", "c", "d"};
    const auto out = tarnwick::shell::sync_params_from_profile(c.profile, params, avatars);
    ASSERT_TRUE(out) << c.name;
    EXPECT_EQ(out->language, c.language) << c.name;
    EXPECT_EQ(out->params.record().at("language"), c.language) << c.name;
    EXPECT_EQ(out->avatar_files, (std::vector<std::string>{c.own, "b", "c", "d"})) << c.name;
    EXPECT_EQ(out->params.record().at("avatar_files")[0], c.own) << c.name;
    EXPECT_EQ(out->avatar_updates, c.updates) << c.name;
  }
}

TEST(SyncParamsFromProfile, NicknameAndEmptyProfiles) {
  const Record params = tarnwick::shell::params_default("/m.ogg");
  const std::vector<std::string> avatars = tarnwick::shell::avatar_files_default();
  const auto named =
      tarnwick::shell::sync_params_from_profile({{"nickname", "Mei"}}, params, avatars);
  EXPECT_EQ(named->params.record().at("nickname"), "Mei");
  const auto unnamed =
      tarnwick::shell::sync_params_from_profile({{"language", "en"}}, params, avatars);
  // Without a nickname in the profile the default stays, which is null and not an empty text.
  EXPECT_TRUE(unnamed->params.record().at("nickname").is_null());
  // An empty object and a null both give no result, so a caller can tell "nothing to merge" from a
  // merge that changed nothing.
  EXPECT_FALSE(tarnwick::shell::sync_params_from_profile(json::object(), params, avatars));
  EXPECT_FALSE(tarnwick::shell::sync_params_from_profile(json(), params, avatars));
  // An empty local list falls back to the defaults for the other seats.
  const auto from_empty =
      tarnwick::shell::sync_params_from_profile({{"avatar", "a.png"}}, params, {});
  // Seat 0 takes "a.png" from the profile and the list is filled up to four, with "avatar_22.png"
  // as the default of seat 1.
  EXPECT_EQ(from_empty->avatar_files.size(), 4u);
  EXPECT_EQ(from_empty->avatar_files[1], "avatar_22.png");
}

// Values from the server are checked before they go into the settings: a nested value once made
// the settings file grow with the square of its depth.
TEST(SyncParamsFromProfile, ANicknameThatIsNoBoundedTextKeepsTheStoredOne) {
  Record params = tarnwick::shell::params_default("/m.ogg");
  // A stored name is needed to tell "kept" from "reset", because the default is null.
  params["nickname"] = "Mei";
  const std::vector<std::string> avatars = tarnwick::shell::avatar_files_default();
  json nested = json::array();
  // Each pass wraps the value in one more array, so the result is 31 arrays deep.
  for (int i = 0; i < 30; ++i) nested = json::array({nested});
  const std::string longest(tarnwick::shell::MAX_NICKNAME_CHARACTERS, 'n');
  std::string chinese;
  // The character takes three bytes in UTF-8, so this text has three times as many bytes as the
  // limit allows characters and must still be accepted.
  for (std::size_t i = 0; i < tarnwick::shell::MAX_NICKNAME_CHARACTERS; ++i) chinese += "玩";
  struct Case {
    json nickname;
    json stored;
  };
  // The limit itself is allowed: the longest name is stored, and one more "n" brings back "Mei". A
  // null, a number, an object and an array are refused the same way.
  const Case cases[] = {
      {nested, "Mei"},    {json{{"first", "Kai"}}, "Mei"},
      {42, "Mei"},        {longest + "n", "Mei"},
      {longest, longest}, {chinese, chinese},  // characters are counted, not bytes
      {nullptr, "Mei"},
  };
  for (const Case& c : cases) {
    const auto out =
        tarnwick::shell::sync_params_from_profile({{"nickname", c.nickname}}, params, avatars);
    ASSERT_TRUE(out);
    // The dump is cut to 80 bytes to keep a failure message short for the long names.
    EXPECT_EQ(json(out->params.record().at("nickname")), c.stored)
        << c.nickname.dump().substr(0, 80);
  }
}

TEST(SyncParamsFromProfile, AnAvatarIsAWebAddressOrAPlainFileName) {
  Record params = tarnwick::shell::params_default("/m.ogg");
  params["avatar_files"][0] = "avatar_26.png";
  const std::vector<std::string> avatars = {"avatar_26.png", "b", "c", "d"};
  struct Case {
    std::string given;
    std::string own;
  };
  // The folder is cut off first and the rest is checked afterwards. So "C:\Users\.." becomes ".."
  // and is refused, and "/etc/" leaves an empty name; both fall back to the local "avatar_26.png".
  // Length counts for both kinds: a file name of 304 characters and a web address of 3020 are too
  // long.
  const Case cases[] = {
      {"avatar_3.png", "avatar_3.png"},
      {"https://cdn.example/a/b.png", "https://cdn.example/a/b.png"},
      {"/home/me/avatar_5.png", "avatar_5.png"},
      // Names that would reach out of the avatar folder, or fill the settings.
      {"..", "avatar_26.png"},
      {"C:\\Users\\..", "avatar_26.png"},
      {"/etc/", "avatar_26.png"},
      {std::string(300, 'a') + ".png", "avatar_26.png"},
      {"https://cdn.example/" + std::string(3000, 'a'), "avatar_26.png"},
  };
  for (const Case& c : cases) {
    const auto out =
        tarnwick::shell::sync_params_from_profile({{"avatar", c.given}}, params, avatars);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->avatar_files[0], c.own) << c.given.substr(0, 40);
    EXPECT_EQ(out->params.record().at("avatar_files")[0], c.own) << c.given.substr(0, 40);
  }
}

}  // namespace
