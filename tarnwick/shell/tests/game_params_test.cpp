/*
 * Checks how the server's game parameters are laid over the built-in ones, and how the tunables
 * are then taken from the merged record. Records are merged key by key with a type check, so one
 * bad value costs only itself. The tests compare both halves of the result, the JSON record and
 * the tunables, because each has its own rules for accepting a value.
 */
#include <tarnwick/shell/game_params.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::shell::GameParams;
using tarnwick::shell::GameParamsRecord;
using tarnwick::shell::Tunables;

TEST(GameParams, BuiltInRecordAndLoadValues) {
  const GameParams g;
  EXPECT_EQ(g.tunables, Tunables{});
  // A fresh object's tunables are not yet read from its record: they say 0 tricks while the record
  // below says 20. The merge brings the two together.
  EXPECT_EQ(g.tunables.NUM_TRICKS_TO_SHOW, 0);
  EXPECT_EQ(g.tunables.MAX_LOAD_COUNT, 1);
  EXPECT_EQ(g.tunables.EXP_ADDITIONAL_MAX, 1000);
  EXPECT_EQ((*g.game_params)["ui"]["num_leaderboard_entries"], 20);
  EXPECT_EQ((*g.game_params)["game"]["num_tricks_to_show"], 20);
  for (const char* lang : {"chn", "eng"})
    for (const char* key : {"demo_1", "demo_2", "demo_3", "demo_4", "more"})
      EXPECT_TRUE((*g.game_params)["video"][lang][key].is_string()) << lang << key;
}

TEST(GameParams, ServerValuesMergeKeyByKeyWithTypeChecks) {
  GameParams current;
  // Set to a value that differs from both server numbers, so that the overwrite by 12 below is
  // visible.
  current.tunables.num_tricks_chosen = 3;  // the user's earlier choice
  const auto server = GameParamsRecord::parse(R"({
    "game": {"num_tricks_to_show_premium": 12, "num_tricks_to_show": 5,
             "exp_bonus": "lots", "max_load_count": 4, "exp_additional_max": 800,
             "max_rooms": 9.5},
    "network": {"web_base": "https://elsewhere.example"},
    "ui": "not a record",
    "extra": {"x": 1}
  })");
  const auto next = tarnwick::shell::with_server_game_params(current, server);
  const auto& g = *next.game_params;
  EXPECT_EQ(g["game"]["num_tricks_to_show"], 5);
  EXPECT_EQ(g["game"]["exp_bonus"], 200);  // a text where a number belongs
  EXPECT_EQ(g["game"]["max_rooms"], 200);  // a fraction where a whole number belongs
  // The server's text in place of the "ui" section is ignored as a whole, so the built-in section
  // stays.
  EXPECT_EQ(g["ui"]["num_leaderboard_entries"], 20);
  EXPECT_TRUE(g["video"]["eng"].is_object());  // a section the server left out
  // A section unknown to the built-in record is taken over.
  EXPECT_EQ(g["extra"]["x"], 1);
  EXPECT_EQ(next.tunables.NUM_TRICKS_TO_SHOW, 12);  // "_premium" first
  EXPECT_EQ(next.tunables.num_tricks_chosen, 12);
  EXPECT_EQ(next.tunables.EXP_BONUS, 200);
  EXPECT_EQ(next.tunables.MAX_LOAD_COUNT, 4);
  EXPECT_EQ(next.tunables.EXP_ADDITIONAL_MAX, 800);
  EXPECT_EQ(next.tunables.BASE_LEVEL_EXP, 200);
}

TEST(GameParams, TunablesKeepTheirValuesForMissingOrBadKeys) {
  struct Case {
    const char* name;
    const char* server;
    Tunables expected;
  };
  const Tunables defaults;
  // Takes the tunables by value, so each case edits its own copy and the shared base stays as it
  // was.
  auto with = [](Tunables t, auto edit) {
    edit(t);
    return t;
  };
  // The built-in "game" section gives 20 tricks, bonus 200, 6 loads and 200 per level.
  const Tunables builtin = with(defaults, [](Tunables& t) {
    t.NUM_TRICKS_TO_SHOW = t.num_tricks_chosen = 20;
    t.EXP_BONUS = 200;
    t.MAX_LOAD_COUNT = 6;
  });
  // Even an empty record loads the built-in section, so loads go from 1 to 6. A premium value of
  // -5 is passed over and the plain 7 is used. 4.0 counts as a whole number. 99999999999 does not
  // fit 32 bits and 18446744073709551615 does not fit a signed 64-bit number, so both leave the
  // built-in values.
  const std::vector<Case> cases = {
      {"empty record", "{}", builtin},
      {"no game section", R"({"ui": {}})", builtin},
      {"negative premium", R"({"game": {"exp_bonus_premium": -5, "exp_bonus": 7}})",
       with(builtin, [](Tunables& t) { t.EXP_BONUS = 7; })},
      {"base level exp negative", R"({"game": {"base_level_exp": -1}})", builtin},
      {"huge number", R"({"game": {"exp_additional_max": 99999999999}})", builtin},
      {"base level exp", R"({"game": {"base_level_exp": 300}})",
       with(builtin, [](Tunables& t) { t.BASE_LEVEL_EXP = 300; })},
      {"whole numbers as floats", R"({"game": {"base_level_exp": 300.0, "max_load_count": 4.0}})",
       with(builtin,
            [](Tunables& t) {
              t.BASE_LEVEL_EXP = 300;
              t.MAX_LOAD_COUNT = 4;
            })},
      {"beyond 64 bits", R"({"game": {"max_load_count": 18446744073709551615}})", builtin},
  };
  for (const auto& c : cases) {
    const auto next =
        tarnwick::shell::with_server_game_params(GameParams{}, GameParamsRecord::parse(c.server));
    EXPECT_EQ(next.tunables, c.expected) << c.name;
  }
  // No answer, or an answer that is not a record, changes nothing.
  GameParams current;
  // 42 differs from the built-in 200, so the check shows that without an answer the tunables are
  // not even reloaded, unlike with an empty record.
  current.tunables.EXP_BONUS = 42;
  EXPECT_EQ(tarnwick::shell::with_server_game_params(current, std::nullopt).tunables,
            current.tunables);
  // An array is valid JSON but not a record, so nothing of it is merged.
  const auto junk = tarnwick::shell::with_server_game_params(current, GameParamsRecord::array());
  EXPECT_EQ(*junk.game_params, tarnwick::shell::builtin_game_params());
}

}  // namespace
