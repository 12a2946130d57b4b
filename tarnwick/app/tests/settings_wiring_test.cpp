/*
 * Builds the whole application around a silent sound output and calls the settings hooks it hands
 * out, checking that they act on the application's own window, sounds and table. The output's call
 * log stands in for audible sound. The table comes last, because the tour hook has to be tried
 * while there is none.
 */
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <widgetry/popup.h>
#include <widgetry/rounded_button.h>

#include <gtest/gtest.h>

namespace {

class SettingsWiringTest : public tarnwick::settings::testing::SettingsTest {};

TEST_F(SettingsWiringTest, TheApplicationHandsTheSettingsItsWindowSoundsAndButtons) {
  const std::vector<std::string>* calls = nullptr;
  tarnwick::app::AppOptions options;
  options.make_sound_output = [&calls] {
    auto out = std::make_unique<tarnwick::app::SilentSoundOutput>();
    // Moving the unique_ptr out leaves the output where it is, so this borrowed pointer stays good
    // for as long as the output itself lives.
    calls = &out->calls();
    return out;
  };
  options.first_run_language = false;
  {
    tarnwick::app::DunmereApp application(app(), {}, options);
    application.build();
    const tarnwick::settings::SettingsHooks handed = application.settings_hooks();

    handed.set_window_title(QStringLiteral("岚钩"));
    EXPECT_EQ(application.window()->windowTitle(), QStringLiteral("岚钩"));
    ASSERT_TRUE(handed.load_music(tarnwick::shell::default_music_file(app().facts.bgmusic_path)));
    handed.play_sound(tarnwick::shell::SoundSlot::bg_music);
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(*calls, (std::vector<std::string>{"bg_music.ogg volume 0.80", "bg_music.ogg play"}));
    // Has to come before load_gui_single() below, which puts the table in place.
    EXPECT_FALSE(handed.start_single_player_tour("ENG")) << "no overlay, no table yet";
    application.load_gui_single();
    auto* help = application.single_player_table().findChild<widgetry::RoundedButton*>(
        QStringLiteral("help_button"));
    ASSERT_NE(help, nullptr);
    emit help->released();
    auto* popup = application.window()->findChild<widgetry::Popup*>(QStringLiteral("help_popup"));
    ASSERT_NE(popup, nullptr) << "the table's help button opens the help";
    popup->dismiss();
  }
}

}  // namespace
