/*
 * Turns a key into samples by running the matching recipe. Each recipe creates its own Mix with a
 * length in seconds, layers tones and noise bursts at chosen start times, and normalises once
 * everything is in. No state is shared between recipes, and the noise seeds are fixed numbers, so
 * a recipe passes the same values on every call.
 */
#include <assets/generator/sounds.h>

#include <assets/generator/synth.h>

#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// A card snapping onto the table: a bright click over a soft thump.
void card_snap(Mix& mix, double at, double level, std::uint32_t seed) {
  // The thump gets half the click's level, so one argument scales the whole snap and keeps its
  // balance.
  mix.noise(at, 0.06, level, 6000, 2500, true, seed);
  mix.tone(at, 0.03, 150, level * 0.5, Wave::sine, {0.002, 0.03, 0.0, 0.05});
}

std::vector<float> play_card() {
  Mix mix(0.2);
  card_snap(mix, 0.0, 0.9, 7);
  mix.normalise(0.8);
  return mix.samples();
}

// Half a second of two flicks: looped while the cards are dealt, it keeps a steady pace.
std::vector<float> deal() {
  Mix mix(0.5);
  mix.noise(0.0, 0.05, 0.8, 7000, 3000, true, 11);
  mix.noise(0.25, 0.05, 0.7, 6500, 2800, true, 12);
  // The flicks start 0.25 seconds apart in a loop of 0.5, so the step from the second back to the
  // first is also 0.25. Changing the loop length alone would make the rhythm limp.
  mix.wrap_to(0.5);
  mix.normalise(0.7);
  return mix.samples();
}

std::vector<float> call() {
  Mix mix(0.9);
  const Envelope ring{0.003, 0.3, 0.2, 0.4};
  mix.tone(0.0, 0.3, midi_frequency(76), 0.5, Wave::bell, ring);
  // Enters while the first tone is still sounding, seven semitones higher.
  mix.tone(0.12, 0.4, midi_frequency(83), 0.5, Wave::bell, ring);
  mix.normalise(0.75);
  return mix.samples();
}

std::vector<float> anti_call() {
  Mix mix(0.8);
  const Envelope stab{0.01, 0.15, 0.5, 0.25};
  // The two notes are six semitones apart, a tense interval; the second pair moves both up by
  // three and keeps that distance.
  mix.tone(0.0, 0.18, midi_frequency(55), 0.4, Wave::soft_square, stab);
  mix.tone(0.0, 0.18, midi_frequency(61), 0.3, Wave::soft_square, stab);
  mix.tone(0.22, 0.3, midi_frequency(58), 0.4, Wave::soft_square, stab);
  mix.tone(0.22, 0.3, midi_frequency(64), 0.3, Wave::soft_square, stab);
  mix.noise(0.0, 0.12, 0.35, 3000, 800, false, 21);
  mix.normalise(0.75);
  return mix.samples();
}

std::vector<float> won() {
  Mix mix(1.8);
  const Envelope note{0.01, 0.1, 0.7, 0.2};
  const int notes[] = {72, 76, 79, 84};
  // The run starts a note every 0.12 seconds, and the last one ends at 0.36 + 0.14 = 0.5, just
  // when the chord enters.
  for (int i = 0; i < 4; ++i)
    mix.tone(i * 0.12, 0.14, midi_frequency(notes[i]), 0.35, Wave::triangle, note);
  const Envelope chord{0.02, 0.3, 0.6, 0.5};
  for (int n : {72, 76, 79, 84}) mix.tone(0.5, 0.8, midi_frequency(n), 0.22, Wave::triangle, chord);
  // The bass lies two octaves below the chord's lowest note.
  mix.tone(0.5, 0.8, midi_frequency(48), 0.3, Wave::sine, chord);
  mix.normalise(0.8);
  return mix.samples();
}

std::vector<float> lost() {
  Mix mix(1.6);
  const Envelope sigh{0.04, 0.2, 0.7, 0.35};
  const int notes[] = {67, 63, 60};
  for (int i = 0; i < 3; ++i)
    mix.tone(i * 0.32, 0.3, midi_frequency(notes[i]), 0.4, Wave::sine, sigh);
  // The third note ends at 0.64 + 0.3 = 0.94, so the glide follows almost at once, sinking two
  // semitones from that same note.
  mix.glide(0.96, 0.5, midi_frequency(60), midi_frequency(58), 0.25, Wave::triangle, sigh);
  mix.tone(0.96, 0.5, midi_frequency(48), 0.25, Wave::sine, sigh);
  mix.normalise(0.7);
  return mix.samples();
}

std::vector<float> level_up() {
  Mix mix(1.3);
  const Envelope sparkle{0.002, 0.2, 0.3, 0.3};
  const int notes[] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i)
    mix.tone(i * 0.07, 0.2, midi_frequency(notes[i]), 0.3, Wave::bell, sparkle);
  // The last note of the run sounds from 0.35 to 0.55, so this higher one overlaps it and leaves
  // no gap.
  mix.tone(0.45, 0.5, midi_frequency(96), 0.2, Wave::bell, {0.002, 0.4, 0.2, 0.4});
  mix.noise(0.4, 0.6, 0.08, 12000, 9000, true, 31);
  mix.normalise(0.75);
  return mix.samples();
}

// A short train: four chugs and a whistle, for a tractor of pairs.
std::vector<float> tractor() {
  Mix mix(0.9);
  for (int i = 0; i < 4; ++i) {
    // Seeds 40 to 43 give each chug its own noise.
    mix.noise(i * 0.14, 0.1, 0.6, 1800, 600, false, 40 + static_cast<std::uint32_t>(i));
    mix.tone(i * 0.14, 0.06, 90, 0.35, Wave::soft_square, {0.005, 0.05, 0.2, 0.05});
  }
  // The chugs start at 0, 0.14, 0.28 and 0.42, so the whistle at 0.56 falls where a fifth would
  // come. Its two tones are four semitones apart.
  mix.tone(0.56, 0.22, midi_frequency(81), 0.18, Wave::sine, {0.02, 0.05, 0.8, 0.1});
  mix.tone(0.56, 0.22, midi_frequency(85), 0.14, Wave::sine, {0.02, 0.05, 0.8, 0.1});
  mix.normalise(0.75);
  return mix.samples();
}

// A sweep of air with a fan of cards, for a throw.
std::vector<float> flush() {
  Mix mix(0.7);
  // The frequencies rise from 500 to 6000 here, while the other effects' noise runs from high to
  // low.
  mix.noise(0.0, 0.45, 0.5, 500, 6000, false, 51);
  // The snaps start from 0.05 to 0.3 seconds, all within the sweep, and each has its own seed.
  for (int i = 0; i < 6; ++i)
    card_snap(mix, 0.05 + i * 0.05, 0.35, 60 + static_cast<std::uint32_t>(i));
  mix.normalise(0.75);
  return mix.samples();
}

}  // namespace

std::vector<float> sound_effect(std::string_view key) {
  if (key == "play_card") return play_card();
  if (key == "deal") return deal();
  if (key == "call") return call();
  if (key == "anti_call") return anti_call();
  if (key == "won") return won();
  if (key == "lost") return lost();
  if (key == "level_up") return level_up();
  if (key == "tractor") return tractor();
  if (key == "flush") return flush();
  // Keys must match exactly, including case; anything else ends here.
  throw std::invalid_argument("no sound effect named " + std::string(key));
}

}  // namespace assetgen
