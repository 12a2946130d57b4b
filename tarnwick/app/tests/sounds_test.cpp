/*
 * Checks how sound files become playable slots and what reaches the sound output, using a silent
 * output that writes its calls to a log. Sounds asks a factory for its output, and the fixture
 * keeps a pointer to that output's log. Loading fills the slots, playing goes through the GUI
 * thread, and stopping empties the slots for good. The remaining tests look at the wave file check
 * and at the limit on the log itself.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/app/sounds.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using tarnwick::app::SilentSoundOutput;
using tarnwick::app::Sounds;
using tarnwick::shell::SoundSlot;

class SoundsTest : public testsupport::GuiTest {
 protected:
  SoundsTest()
      : sounds([this] {
          auto out = std::make_unique<SilentSoundOutput>();
          calls = &out->calls();
          return out;
        }) {}

  static std::string music() { return asset_path::must_find("bgmusic/bg_music.ogg"); }
  static std::filesystem::path effects() { return asset_path::join("sound"); }

  // The order of these members matters. The clock is there before the sounds are built and goes
  // after them, and the null of calls is set before the factory can store the real pointer.
  testsupport::VirtualClock clock;
  const std::vector<std::string>* calls = nullptr;
  Sounds sounds;
};

TEST_F(SoundsTest, EverySlotLoadsOnceAndTheMusicStaysSilentWhenSwitchedOff) {
  sounds.load_sounds(music(), effects(), /*music_on=*/false);
  // The casts rely on the slots being numbered from 0 without gaps.
  for (std::size_t i = 0; i < tarnwick::shell::SOUND_SLOT_COUNT; ++i)
    EXPECT_TRUE(sounds.loaded(static_cast<SoundSlot>(i))) << i;
  ASSERT_NE(calls, nullptr);
  // Neither the loading of a file nor the switched-off music leaves an entry; the log is for
  // playback calls.
  EXPECT_TRUE(calls->empty());
}

TEST_F(SoundsTest, MusicSwitchedOnLoopsAtEightTenthsAndPlays) {
  sounds.load_sounds(music(), effects(), /*music_on=*/true);
  // The order is part of the check: looping and volume are set before the music is heard.
  EXPECT_EQ(*calls, (std::vector<std::string>{"bg_music.ogg loop on", "bg_music.ogg volume 0.80",
                                              "bg_music.ogg play"}));
}

TEST_F(SoundsTest, AFileThatCannotBeLoadedLeavesOnlyItsSlotEmpty) {
  testsupport::TempDir folder;
  // Works on a copy of the effects, so the real files are not touched when one is spoiled and one
  // removed.
  for (const auto& entry : std::filesystem::directory_iterator(effects()))
    std::filesystem::copy(entry.path(), folder.path() / entry.path().filename());
  // Replaces the copied file with one that has the right name but the wrong content.
  folder.write("deal.ogg", "OggS not a wave file");
  std::filesystem::remove(folder.path() / "won.ogg");
  sounds.load_sounds(folder.path().string() + "/missing_music.ogg", folder.path(), true);
  EXPECT_FALSE(sounds.loaded(SoundSlot::bg_music));
  EXPECT_FALSE(sounds.loaded(SoundSlot::sound_deal_cards));
  EXPECT_FALSE(sounds.loaded(SoundSlot::sound_won));
  EXPECT_TRUE(sounds.loaded(SoundSlot::sound_call));
  EXPECT_TRUE(sounds.loaded(SoundSlot::sound_play_card));
  sounds.play(SoundSlot::sound_deal_cards);  // an empty slot plays nothing
  // The music was switched on but is missing, so not even its loop or volume call may appear.
  EXPECT_TRUE(calls->empty());
}

TEST_F(SoundsTest, APlayFromAnotherThreadIsCarriedOutOnTheGuiThread) {
  sounds.load_sounds(music(), effects(), false);
  std::thread game([&] { sounds.play(SoundSlot::sound_tractor); });
  // Once the thread has ended, its play() has returned. The empty log then shows that the call was
  // only queued, and run_due() on this thread carries it out.
  game.join();
  EXPECT_TRUE(calls->empty()) << "not on the game thread";
  clock.run_due();
  EXPECT_EQ(*calls, (std::vector<std::string>{"tractor.ogg play"}));
}

TEST_F(SoundsTest, StoppingReleasesEverySoundMusicFirstAndNothingPlaysAfterwards) {
  sounds.stop_sounds();  // before loading: nothing to do
  sounds.load_sounds(music(), effects(), false);
  sounds.stop_sounds();
  // Ten sounds with a stop and an unload each make 20 entries, in pairs: the music at 0 and 1, the
  // first effect from 2 on.
  ASSERT_EQ(calls->size(), 20u);
  EXPECT_EQ((*calls)[0], "bg_music.ogg stop");
  EXPECT_EQ((*calls)[1], "bg_music.ogg unload");
  EXPECT_EQ((*calls)[2], "deal.ogg stop");
  sounds.play(SoundSlot::sound_call);
  sounds.stop_sounds();
  // Still 20: the late play found an empty slot, and the second stop had nothing left to release.
  EXPECT_EQ(calls->size(), 20u);
  EXPECT_FALSE(sounds.loaded(SoundSlot::sound_call));
}

TEST(SoundFilesTest, OnlyAWaveFileIsAnEffect) {
  testsupport::TempDir folder;
  // The length is given because the text holds zero bytes; without it the string would end after
  // the fifth character. All the files here are named .ogg, so only the content can decide.
  const auto wave = folder.write("a.ogg", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
  const auto ogg = folder.write("b.ogg", "OggS\0\0\0\0\0\0\0\0\0\0");
  // Starts like a wave file but ends before the rest of the header.
  const auto tiny = folder.write("c.ogg", "RIFF");
  EXPECT_TRUE(tarnwick::app::is_wave_file(wave.string()));
  EXPECT_FALSE(tarnwick::app::is_wave_file(ogg.string()));
  EXPECT_FALSE(tarnwick::app::is_wave_file(tiny.string()));
  EXPECT_FALSE(tarnwick::app::is_wave_file((folder / "none.ogg").string()));
}

// A silent output's log keeps the latest calls only, so a long session does not grow it; the
// program's own silent output (no audio device) keeps none.
TEST(SilentSoundOutput, KeepsABoundedLogOfTheLatestCallsOrNone) {
  const std::string music = asset_path::must_find("bgmusic/bg_music.ogg");
  SilentSoundOutput logging;
  const auto sound = logging.load_music(music);
  ASSERT_NE(sound, nullptr);
  const std::size_t limit = SilentSoundOutput::CALL_LOG_LIMIT;
  // Three times the limit makes sure that the log has to drop entries.
  for (std::size_t i = 0; i < 3 * limit; ++i) sound->play();
  sound->stop();
  EXPECT_LE(logging.calls().size(), limit);
  // The lower bound lets the log drop as much as half of its entries at one go, but not empty
  // itself.
  EXPECT_GE(logging.calls().size(), limit / 2);
  EXPECT_EQ(logging.calls().back(), "bg_music.ogg stop");
  EXPECT_EQ(logging.calls().front(), "bg_music.ogg play");

  SilentSoundOutput quiet(/*log_calls=*/false);
  const auto unlogged = quiet.load_music(music);
  ASSERT_NE(unlogged, nullptr) << "it loads what the Qt output would load";
  unlogged->play();
  EXPECT_TRUE(quiet.calls().empty());
}

}  // namespace
