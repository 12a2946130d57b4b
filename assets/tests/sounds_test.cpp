/*
 * Checks the generated effects and music as raw float samples, before any file is written. Length
 * comes from the sample count and loudness from the largest swing. Looped sounds are also checked
 * where their end meets their start.
 */
#include <assets/generator/sounds.h>

#include <assets/asset_names.h>
#include <assets/generator/wav_file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

double seconds(const std::vector<float>& samples) {
  return static_cast<double>(samples.size()) / assetgen::SAMPLE_RATE;
}

// Takes absolute values so that negative swings count too; an empty sound gives 0 and fails the
// audible check.
float peak(const std::vector<float>& samples) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  return loudest;
}

TEST(SoundsTest, EveryEffectIsShortAudibleAndUnclipped) {
  for (std::string_view key : assets::SOUND_EFFECT_KEYS) {
    const auto samples = assetgen::sound_effect(key);
    EXPECT_GT(seconds(samples), 0.1) << key;
    EXPECT_LT(seconds(samples), 3.0) << key;
    EXPECT_GT(peak(samples), 0.3F) << key;
    EXPECT_LE(peak(samples), 0.95F) << key;
  }
}

TEST(SoundsTest, UnknownEffectIsRefused) {
  EXPECT_THROW(assetgen::sound_effect("applause"), std::invalid_argument);
}

// Looped sounds must not click where the end meets the start: the step there is no larger
// than the sound's usual steps.
TEST(SoundsTest, LoopedSoundsJoinWithoutAJump) {
  for (const auto& samples : {assetgen::background_music(), assetgen::sound_effect("deal")}) {
    double total_step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
      total_step += std::abs(samples[i] - samples[i - 1]);
    // There is one step fewer than there are samples.
    const double mean_step = total_step / static_cast<double>(samples.size() - 1);
    const double seam = std::abs(samples.front() - samples.back());
    // The 0.01 floor keeps very smooth sounds from facing too tight a limit: a mean step of 0.001
    // allows 0.01, one of 0.004 allows 0.02.
    EXPECT_LE(seam, std::max(0.01, 5 * mean_step));
  }
}

TEST(SoundsTest, MusicIsAboutTwentySeconds) {
  const auto music = assetgen::background_music();
  EXPECT_NEAR(seconds(music), 20.0, 0.01);
  EXPECT_GT(peak(music), 0.3F);
}

}  // namespace
