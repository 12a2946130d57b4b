/*
 * Drives the settings popup the way a user does and checks the widgets, the stored record and the
 * sound calls. Most tests put values into the settings, open the popup, press controls by object
 * name, and then apply, restore defaults or close. Choices live in the popup's state until Apply
 * or Default is pressed, so the tests look at both sides of that step. The remaining tests call
 * the small rules for music folders, music files and avatar names directly.
 */
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_popup.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <widgetry/file_chooser_list.h>
#include <widgetry/grid_layout.h>
#include <widgetry/image_button.h>
#include <widgetry/rounded_button.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace {

using tarnwick::settings::open_settings_popup;
using tarnwick::settings::SettingsPopupRef;
using tarnwick::settings::testing::SettingsTest;
using tarnwick::shell::Settings;
using tarnwick::table::testing::widgets_of;

// The widget a popup's state points to, which must still be there.
template <class T>
T& live(const QPointer<T>& pointer) {
  // A QPointer turns null when Qt deletes its widget. Throwing makes that a failed test with a
  // message instead of a crash.
  T* widget = pointer.data();
  if (widget == nullptr) throw std::runtime_error("the popup's widget is gone");
  return *widget;
}

class SettingsPopupTest : public SettingsTest {
 protected:
  // Every test starts with a table on show, so that applied names, pictures and colours have
  // somewhere to appear.
  SettingsPopupTest() { show_table(); }

  // Changes the record only. Fields kept beside it in Settings, such as music_on, stay as they
  // are, and a test that needs them must set them itself.
  void set_record(const char* key, const nlohmann::json& value) {
    app().settings.with([&](Settings& s) {
      tarnwick::shell::Record record = s.params.record();
      record[key] = value;
      s.params = std::move(record);
    });
  }
  // Releases a control of the open settings popup; the debounces run on the virtual clock.
  void press(const char* name) {
    auto* w = find<QWidget>(name);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // after a missing control.
    ASSERT_NE(w, nullptr) << name;
    tap(w);
    clock.advance(2.1);
    settle();
  }
  void choose(const char* chooser_name, const QString& value) {
    auto* chooser = find<widgetry::StyledSpinner>(chooser_name);
    ASSERT_NE(chooser, nullptr) << chooser_name;
    tap(chooser);
    // The first tap opens the list and the second picks the option with exactly this text. If none
    // matches, nothing is picked and only a later check fails.
    for (widgetry::Button* option : chooser->option_buttons())
      if (option->text() == value) tap(option);
    clock.advance(2.1);
  }
  // The program starting again over what is stored.
  Settings restarted() const {
    // Reads a fresh Settings from the storage and does not touch app().settings, so only what was
    // really saved can show up in it.
    return tarnwick::shell::load_settings(
        *app().storage, false, tarnwick::shell::default_music_file(app().facts.bgmusic_path));
  }
};

TEST_F(SettingsPopupTest, OpensOnTheStoredSettingsAtThirtyBySeventyPercent) {
  set_record("nickname", "Mei");
  set_record("music_on", true);
  set_record("sound_effect_on", true);
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  widgetry::Popup* popup = top_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title(), QStringLiteral("Game Settings"));
  // For the 1280 by 720 window this is 384 by 504, with one pixel allowed for rounding.
  EXPECT_NEAR(popup->panel_rect().width(), 0.3 * 1280, 1);
  EXPECT_NEAR(popup->panel_rect().height(), 0.7 * 720, 1);
  EXPECT_EQ(live(st->name_input).text(), QStringLiteral("Mei"));
  EXPECT_TRUE(live(st->music_toggle_switch).active());
  EXPECT_TRUE(live(st->sound_effect_toggle_switch).active());
  auto* themes = find<widgetry::StyledSpinner>("theme_spinner");
  EXPECT_EQ(themes->text(), QStringLiteral("Afternoon"));
  EXPECT_EQ(themes->values(), (QStringList{"Morning", "Noon", "Afternoon", "Evening", "Night"}));
  // The spinner shows the bare prefix with its trailing space while no seat is chosen; the options
  // add the seat number to it.
  EXPECT_EQ(live(st->avatar_spinner).text(), QStringLiteral("Player "));
  EXPECT_EQ(live(st->avatar_spinner).values(),
            (QStringList{"Yourself", "Player 1", "Player 2", "Player 3"}));
  EXPECT_FALSE(st->selected_music.has_value());
}

TEST_F(SettingsPopupTest, ARecordWithoutTheSwitchesShowsThemOff) {
  // The record loses both keys while the separate sound_effect_on field is true. Opening the popup
  // must show both switches off and also bring that field down to false.
  app().settings.with([](Settings& s) {
    tarnwick::shell::Record record = s.params.record();
    record.erase("music_on");
    record.erase("sound_effect_on");
    s.params = std::move(record);
    s.sound_effect_on = true;
  });
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  EXPECT_FALSE(live(st->music_toggle_switch).active());
  EXPECT_FALSE(live(st->sound_effect_toggle_switch).active());
  EXPECT_FALSE(app().settings.get().sound_effect_on);
}

TEST_F(SettingsPopupTest, InChineseEveryTextIsChineseAndTheThemesKeepTheirNames) {
  // The table was already built in English; the popup takes its texts when it opens, so this has
  // to come first.
  start_in("CHN");
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  EXPECT_EQ(top_popup()->title(), QStringLiteral("游戏设置"));
  EXPECT_EQ(find<widgetry::RoundedButton>("apply_button")->text(), QStringLiteral("保存设置"));
  EXPECT_EQ(find<widgetry::RoundedButton>("default_button")->text(), QStringLiteral("默认设置"));
  EXPECT_EQ(live(st->avatar_spinner).text(), QStringLiteral("玩家"));
  EXPECT_EQ(st->music_button_text, QStringLiteral("选择音乐"));
  EXPECT_EQ(find<widgetry::StyledSpinner>("theme_spinner")->values().front(),
            QStringLiteral("Morning"));
}

TEST_F(SettingsPopupTest, WithoutAudioTheSwitchesAndMusicAreOffAndApplyKeepsTheStoredChoices) {
  // Must be set before the popup opens, because that is when the controls are disabled.
  app().facts.NO_AUDIO_DRIVER = true;
  set_record("music_on", true);
  set_record("sound_effect_on", true);
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  EXPECT_FALSE(live(st->music_toggle_switch).active());
  EXPECT_FALSE(live(st->music_toggle_switch).isEnabled());
  EXPECT_FALSE(live(st->sound_effect_toggle_switch).isEnabled());
  EXPECT_FALSE(find<QWidget>("music_button")->isEnabled());
  EXPECT_TRUE(find<QWidget>("apply_button")->isEnabled());
  EXPECT_TRUE(live(st->name_input).isEnabled());
  press("apply_button");
  // The switches stood at off when Apply was pressed, yet the record keeps true: a machine without
  // sound must not erase the user's choice.
  EXPECT_EQ(stored().at("music_on"), true);
  EXPECT_EQ(stored().at("sound_effect_on"), true);
  EXPECT_TRUE(sound_calls.empty());
}

TEST_F(SettingsPopupTest, ASwitchFlipsAndCloseStoresNothing) {
  set_record("nickname", "Mei");
  const auto record = stored();
  SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  // The starting position is read, not assumed, so the test only claims that a press flips the
  // switch.
  const bool music = live(st->music_toggle_switch).active();
  press("music_toggle_switch");
  EXPECT_NE(live(st->music_toggle_switch).active(), music);
  live(st->name_input).setText(QStringLiteral("Someone"));
  press("button_close");
  settle();
  EXPECT_TRUE(open_popups().empty());
  // Flipping and typing changed the popup alone: the stored record, the live setting and the
  // sounds are untouched, and a reopened popup shows the stored name again.
  EXPECT_EQ(stored(), record);
  EXPECT_EQ(app().settings.get().music_on, music);
  EXPECT_TRUE(sound_calls.empty());
  st = open_settings_popup(app(), settings_hooks);
  EXPECT_EQ(live(st->name_input).text(), QStringLiteral("Mei"));
}

TEST_F(SettingsPopupTest, AppliedChoicesLastThroughARestart) {
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  live(st->name_input).setText(QStringLiteral("小梅"));
  choose("theme_spinner", QStringLiteral("Night"));
  press("music_toggle_switch");
  press("sound_effect_toggle_switch");  // on at first: now off
  choose("avatar_spinner", QStringLiteral("Player 2"));
  // Three pictures are pressed in turn and the last one counts. The table shows it at once, before
  // the grid is confirmed.
  for (const char* avatar : {"avatar_03.png", "avatar_11.png", "avatar_30.png"}) press(avatar);
  EXPECT_EQ(widgets_of(root()).player_img[2]->source().toStdString(),
            (app().facts.avatar_path / "avatar_30.png").string());
  press("button_confirm");
  // After confirming, the spinner returns to its prefix and is ready for another seat.
  EXPECT_EQ(live(st->avatar_spinner).text(), QStringLiteral("Player "));
  press("apply_button");
  settle();
  EXPECT_TRUE(open_popups().empty());
  EXPECT_EQ(widgets_of(root()).player_name_label[0]->text(), QStringLiteral("小梅"));

  // Everything below is read from a second load of the storage, so a choice that reached only the
  // running program would fail.
  const Settings again = restarted();
  EXPECT_EQ(again.params.record().at("nickname"), "小梅");
  EXPECT_EQ(again.background_theme, "Night");
  EXPECT_EQ(again.button_color, (tarnwick::shell::Rgba{0.4, 0.4, 0.3, 1}));
  EXPECT_TRUE(again.music_on);
  EXPECT_FALSE(again.sound_effect_on);
  // Only index 2, the seat picked in the spinner, was chosen here; the other three entries are the
  // defaults.
  EXPECT_EQ(again.avatar_files, (std::vector<std::string>{"avatar_47.png", "avatar_22.png",
                                                          "avatar_30.png", "avatar_26.png"}));
}

TEST_F(SettingsPopupTest, ApplyWithAnEmptyNicknameKeepsTheStoredOne) {
  set_record("nickname", "Mei");
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  live(st->name_input).clear();
  press("apply_button");
  // An empty field means no change, not an empty name, and Apply still writes the stored name to
  // the table.
  EXPECT_EQ(stored().at("nickname"), "Mei");
  EXPECT_EQ(widgets_of(root()).player_name_label[0]->text(), QStringLiteral("Mei"));
}

TEST_F(SettingsPopupTest, DefaultRestoresTheDefaults) {
  // Moves music, theme, avatar and name away from their defaults first, so that each check below
  // proves a real reset.
  app().settings.with([](Settings& s) {
    s.params.set_music_on(true);
    s.music_file = "/elsewhere/tune.ogg";
  });
  loaded_sounds.insert(tarnwick::shell::SoundSlot::bg_music);
  SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  choose("theme_spinner", QStringLiteral("Morning"));
  choose("avatar_spinner", QStringLiteral("Player 1"));
  press("avatar_05.png");
  press("button_confirm");
  live(st->name_input).setText(QStringLiteral("Mei"));
  // Drops what the steps so far recorded, so the list compared below holds only the calls of the
  // default button.
  sound_calls.clear();
  press("default_button");
  settle();
  EXPECT_TRUE(open_popups().empty());

  const Settings s = app().settings.get();
  EXPECT_EQ(s.background_theme, "Afternoon");
  EXPECT_EQ(s.button_color, (tarnwick::shell::Rgba{0.45, 0.35, 0.25, 1}));
  EXPECT_EQ(clear_colors.back(), (widgetry::Rgba{0.55, 0.5, 0.45, 1}));
  EXPECT_EQ(widgets_of(root()).play_button->bg_color_value(),
            (widgetry::Rgba{0.45, 0.35, 0.25, 1}));
  const auto record = stored();
  EXPECT_EQ(record.at("language"), "ENG");
  EXPECT_EQ(record.at("background_theme"), "Afternoon");
  // The nickname is the exception: the name typed in the field is saved, not reset.
  EXPECT_EQ(record.at("nickname"), "Mei");
  EXPECT_EQ(nlohmann::json(record.at("avatar_files")),
            nlohmann::json(tarnwick::shell::avatar_files_default()));
  EXPECT_EQ(record.at("music_file"), tarnwick::shell::default_music_file(app().facts.bgmusic_path));
  EXPECT_EQ(record.at("music_on"), false);
  EXPECT_EQ(record.at("sound_effect_on"), false);
  // The old music is stopped and the default file loaded, but not played, because the default has
  // music off.
  EXPECT_EQ(sound_calls, (std::vector<std::string>{"stop bg_music", "load bg_music.ogg"}));
  EXPECT_EQ(widgets_of(root()).player_img[1]->source().toStdString(),
            (app().facts.avatar_path / "avatar_22.png").string());

  // An empty field keeps the stored nickname.
  st = open_settings_popup(app(), settings_hooks);
  live(st->name_input).clear();
  press("default_button");
  EXPECT_EQ(stored().at("nickname"), "Mei");
}

TEST_F(SettingsPopupTest, ANewMusicFileStartsUnderTheOldSwitchAndTheNewSwitchStopsIt) {
  set_record("music_on", true);
  loaded_sounds.insert(tarnwick::shell::SoundSlot::bg_music);
  const std::string tune = (dir / "tune.ogg").string();
  // The content doesn't matter here: the file only has to exist and carry a music extension.
  std::ofstream(tune) << "RIFF";
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  ASSERT_TRUE(tarnwick::settings::select_file(st, {QString::fromStdString(tune)}));
  press("music_toggle_switch");  // off
  press("apply_button");
  // The new file is handled first, under the old switch that was still on: stop, load, loop, play.
  // Then the new switch position is applied and stops it. The order of these two steps is what the
  // list pins down.
  EXPECT_EQ(sound_calls,
            (std::vector<std::string>{"stop bg_music", "load tune.ogg", "loop bg_music on",
                                      "play bg_music", "stop bg_music"}));
  EXPECT_EQ(stored().at("music_file"), tune);
  EXPECT_EQ(stored().at("music_on"), false);
}

TEST_F(SettingsPopupTest, AFileWithTheCurrentNameChangesNothingAndAGoneFileStopsNoApply) {
  std::filesystem::create_directories(dir / "other");
  // The file has the name of the current music, bg_music.ogg, but lies in another folder. Files
  // are compared by name, so Apply neither loads it nor stores its path.
  const std::string same = (dir / "other" / "bg_music.ogg").string();
  std::ofstream(same) << "RIFF";
  SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  ASSERT_TRUE(tarnwick::settings::select_file(st, {QString::fromStdString(same)}));
  press("apply_button");
  EXPECT_TRUE(sound_calls.empty());
  EXPECT_NE(stored().at("music_file"), same);

  const std::string gone = (dir / "gone.ogg").string();
  std::ofstream(gone) << "RIFF";
  st = open_settings_popup(app(), settings_hooks);
  ASSERT_TRUE(tarnwick::settings::select_file(st, {QString::fromStdString(gone)}));
  // Removed after it was accepted and before Apply, so the load itself fails. The path and
  // nickname are stored all the same, and the popup closes.
  std::filesystem::remove(gone);
  live(st->name_input).setText(QStringLiteral("Mei"));
  press("apply_button");
  EXPECT_EQ(sound_calls, (std::vector<std::string>{"load gone.ogg"}));
  EXPECT_EQ(stored().at("music_file"), gone);
  EXPECT_EQ(stored().at("nickname"), "Mei");
  EXPECT_TRUE(open_popups().empty());
}

TEST_F(SettingsPopupTest, TurningSoundEffectsOnPlaysTheSample) {
  set_record("sound_effect_on", false);
  // Makes the hook report the sample as loaded, without any real audio.
  loaded_sounds.insert(tarnwick::shell::SoundSlot::sound_deal_cards);
  open_settings_popup(app(), settings_hooks);
  press("sound_effect_toggle_switch");
  press("apply_button");
  EXPECT_EQ(sound_calls, (std::vector<std::string>{"play sound_deal_cards"}));
  open_settings_popup(app(), settings_hooks);
  press("sound_effect_toggle_switch");
  press("apply_button");
  // The list still holds the first round's call, so only the last entry is compared.
  EXPECT_EQ(sound_calls.back(), "stop sound_deal_cards");
}

// The home folder the chooser sees, with its music folder: Qt reads both from the environment.
class HomeFolder {
 public:
  // The old values are saved in the initialiser list, before the body changes the environment.
  // Pointing XDG_CONFIG_HOME at an empty folder keeps the machine's own user folder settings from
  // naming another music folder.
  explicit HomeFolder(const std::filesystem::path& home)
      : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
    std::filesystem::create_directories(home / "Music");
    std::filesystem::create_directories(home / ".config");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
  }
  ~HomeFolder() {
    qputenv("HOME", home_);
    // An empty saved value is taken as not set, so the variable is removed instead of being left
    // as empty text.
    if (config_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", config_);
    }
  }

 private:
  QByteArray home_;
  QByteArray config_;
};

TEST_F(SettingsPopupTest, TheMusicChooserOpensInTheUsersMusicAndCannotClimbOutOfHome) {
  const std::filesystem::path home = dir / "home";
  // Has to be made before the chooser opens and must live until the test ends, since its
  // destructor puts the environment back.
  const HomeFolder home_folder(home);
  std::ofstream(home / "Music" / "tune.ogg") << "x";
  std::ofstream(home / "Music" / "tune.flac") << "x";
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  press("music_button");
  auto* chooser = find<widgetry::FileChooserList>("music_chooser");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(top_popup()->title(), QStringLiteral("Music"));
  EXPECT_EQ(std::filesystem::path(chooser->path().toStdString()), home / "Music");
  QStringList files;
  // Folders end in "/" and ".." leads upwards; what remains are files, and the .flac must not be
  // among them.
  for (int i = 0; i < chooser->count(); ++i)
    if (!chooser->item(i)->text().endsWith('/') && chooser->item(i)->text() != "..")
      files << chooser->item(i)->text();
  EXPECT_EQ(files, QStringList{"tune.ogg"});
  EXPECT_EQ(chooser->item(0)->text(), QStringLiteral(".."));
  // Emits the list's own signal in place of a click on the first row, which climbs from the music
  // folder to home.
  emit chooser->itemClicked(chooser->item(0));
  EXPECT_EQ(std::filesystem::path(chooser->path().toStdString()), home);
  // Home is the root, so there is no way up from here, and a path outside it set directly is
  // ignored, leaving the chooser where it was.
  for (int i = 0; i < chooser->count(); ++i) EXPECT_NE(chooser->item(i)->text(), "..");
  chooser->set_path(QString::fromStdString(app().facts.bgmusic_path.string()));
  EXPECT_EQ(std::filesystem::path(chooser->path().toStdString()), home);

  // An empty selection and a file that isn't music are both refused and leave no choice behind;
  // the second also opens a warning.
  EXPECT_FALSE(tarnwick::settings::select_file(st, {}));
  const std::string notes = (dir / "notes.txt").string();
  std::ofstream(notes) << "la";
  EXPECT_FALSE(tarnwick::settings::select_file(st, {QString::fromStdString(notes)}));
  EXPECT_FALSE(st->selected_music.has_value());
  EXPECT_EQ(top_popup()->title(), QStringLiteral("Game Music")) << "a warning says why";
}

TEST_F(SettingsPopupTest, TheMusicChoosersCancelClosesItWithoutAChoice) {
  for (const std::string language : {"ENG", "CHN"}) {
    // Changes only the language field; the loaded texts stay English, so the button's caption must
    // follow this field.
    app().settings.with([&](Settings& s) { s.language = language; });
    const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
    // An earlier choice, so that cancelling can be seen to keep it instead of clearing it.
    st->selected_music = "/music/before.ogg";
    press("music_button");
    auto* cancel = find<widgetry::RoundedButton>("music_cancel_button");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(),
              language == "CHN" ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    tap(cancel);
    // find() also searches the window's remaining children, so the closed chooser must really be
    // deleted before it is looked up.
    settle();
    EXPECT_EQ(find<widgetry::FileChooserList>("music_chooser"), nullptr) << language;
    EXPECT_EQ(st->selected_music, "/music/before.ogg");
    EXPECT_NE(find<QWidget>("apply_button"), nullptr) << "the settings stay open";
    top_popup()->dismiss();
    settle();
  }
}

TEST(MusicChooserFoldersTest, TheUsersMusicInsideHomeElseHomeOrTheMusicAlone) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "home" / "Music");
  std::filesystem::create_directories(dir / "media" / "music");
  // A null entry becomes a null QString, which stands for a system that names no music folder.
  const auto q = [&](const char* sub) {
    return sub == nullptr ? QString() : QString::fromStdString((dir / sub).string());
  };
  // A music folder inside home is the start, with home as the root. One that is missing
  // ("home/Gone") or not named falls back to home for both. One outside home ("media/music") is
  // both start and root, so the chooser stays inside it.
  const struct {
    const char* music;
    const char* home;
    const char* start;
    const char* root;
  } cases[] = {{"home/Music", "home", "home/Music", "home"},
               {"home/Gone", "home", "home", "home"},
               {nullptr, "home", "home", "home"},
               {"media/music", "home", "media/music", "media/music"}};
  for (const auto& c : cases) {
    EXPECT_EQ(tarnwick::settings::chooser_folders(q(c.music), q(c.home)),
              (tarnwick::settings::ChooserFolders{q(c.start), q(c.root)}))
        << (c.music ? c.music : "(none)");
  }
}

TEST(MusicFileCheckTest, OnlyReadableMusicFilesPass) {
  testsupport::TempDir dir;
  std::ofstream(dir / "tune.OGG") << "x";
  std::ofstream(dir / "tune.mp3") << "x";
  std::ofstream(dir / "tune.flac") << "x";
  std::filesystem::create_directories(dir / "folder.wav");
  // The extension is matched without regard to case, so tune.OGG passes. A directory named
  // folder.wav, a missing file and an empty path fail although nothing is wrong with their
  // extension or none is given.
  const struct {
    std::string path;
    bool passes;
  } cases[] = {{(dir / "tune.OGG").string(), true},    {(dir / "tune.mp3").string(), true},
               {(dir / "tune.flac").string(), false},  {(dir / "missing.wav").string(), false},
               {(dir / "folder.wav").string(), false}, {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(!tarnwick::settings::music_file_problem(c.path).has_value(), c.passes) << c.path;
}

// The name must begin with "avatar_" and end in a picture extension, both in any case. So
// "my_avatar_1.png" fails on its start, "avatar.png" on the missing underscore, and
// "avatar_07.bmp" on its type.
TEST(AvatarFileTest, OnlyAvatarPicturesAreShown) {
  for (const char* name : {"avatar_07.png", "Avatar_07.PNG", "avatar_x.jpeg", "AVATAR_1.Gif"})
    EXPECT_TRUE(tarnwick::settings::is_avatar_file(name)) << name;
  for (const char* name : {"avatar_07.bmp", "my_avatar_1.png", "avatar_notes.txt", "avatar.png"})
    EXPECT_FALSE(tarnwick::settings::is_avatar_file(name)) << name;
}

TEST_F(SettingsPopupTest, ClosingTheAvatarGridWithoutAPressChangesNothing) {
  const SettingsPopupRef st = open_settings_popup(app(), settings_hooks);
  choose("avatar_spinner", QStringLiteral("Yourself"));
  EXPECT_EQ(top_popup()->title(), QStringLiteral("Select Avatar"));
  // The number is tied to the pictures in the avatar folder and has to follow when that set
  // changes.
  EXPECT_EQ(
      find<widgetry::GridLayout>("avatar_grid")->findChildren<widgetry::ImageButton*>().size(), 48);
  top_popup()->dismiss();
  // Lets the virtual clock run on, so that anything the closing has scheduled is done before the
  // checks.
  clock.advance(1.1);
  // The spinner has to be back at its prefix, so that picking "Yourself" a second time opens the
  // grid again.
  EXPECT_EQ(live(st->avatar_spinner).text(), QStringLiteral("Player "));
  EXPECT_EQ(app().settings.get().avatar_files, tarnwick::shell::avatar_files_default());
  // The same seat again opens the grid again.
  choose("avatar_spinner", QStringLiteral("Yourself"));
  EXPECT_EQ(top_popup()->title(), QStringLiteral("Select Avatar"));
}

}  // namespace
