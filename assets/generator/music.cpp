/*
 * Builds the looping music by adding chords, bass, brush strokes and melody from two tables into
 * one Mix. Start times are in seconds and derive from BEAT, so a new tempo moves all the parts
 * together. Wrapping to the loop length comes after the last note is added, and levelling comes
 * last so that it works on the finished loop.
 */
#include <assets/generator/sounds.h>

#include <assets/generator/synth.h>

namespace assetgen {
namespace {

constexpr double BEAT = 0.625;  // 96 beats a minute
constexpr double BAR = 4 * BEAT;
constexpr int BARS = 8;

struct Chord {
  int root;  // MIDI note of the bass
  int notes[3];
};

// C, Am, F, G, C, Am, Dm, G: the last bar leads back into the first.
constexpr Chord CHORDS[BARS] = {{36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
                                {43, {55, 59, 62}}, {36, {60, 64, 67}}, {45, {57, 60, 64}},
                                {38, {57, 62, 65}}, {43, {55, 59, 62}}};

struct Note {
  int bar;
  int eighth;  // 0 to 7 within the bar
  int midi;
  int eighths;
};

// The lengths in each bar add up to eight eighths, so the melody has no rests; keep that sum when
// changing a bar.
constexpr Note MELODY[] = {
    {0, 0, 76, 2}, {0, 2, 79, 2}, {0, 4, 81, 1}, {0, 5, 79, 1}, {0, 6, 76, 2}, {1, 0, 72, 2},
    {1, 2, 76, 2}, {1, 4, 74, 2}, {1, 6, 72, 2}, {2, 0, 69, 2}, {2, 2, 72, 2}, {2, 4, 77, 3},
    {2, 7, 76, 1}, {3, 0, 74, 2}, {3, 2, 79, 2}, {3, 4, 74, 2}, {3, 6, 67, 2}, {4, 0, 76, 1},
    {4, 1, 79, 1}, {4, 2, 84, 2}, {4, 4, 81, 2}, {4, 6, 79, 2}, {5, 0, 81, 2}, {5, 2, 79, 2},
    {5, 4, 76, 2}, {5, 6, 72, 2}, {6, 0, 74, 2}, {6, 2, 77, 2}, {6, 4, 81, 2}, {6, 6, 79, 2},
    {7, 0, 79, 3}, {7, 3, 76, 1}, {7, 4, 74, 4},
};

}  // namespace

std::vector<float> background_music() {
  // Eight bars of 2.5 seconds make 20; the two additional seconds in the Mix give the last notes
  // room to fade.
  const double length = BARS * BAR;
  Mix mix(length + 2);
  const Envelope pad{0.4, 0.6, 0.7, 0.8};
  const Envelope bass{0.01, 0.3, 0.5, 0.2};
  const Envelope pluck{0.005, 0.25, 0.35, 0.3};
  for (int bar = 0; bar < BARS; ++bar) {
    const Chord& chord = CHORDS[bar];
    const double start = bar * BAR;
    for (int note : chord.notes)
      mix.tone(start, BAR - 0.3, midi_frequency(note), 0.07, Wave::triangle, pad);
    mix.tone(start, BEAT * 1.5, midi_frequency(chord.root), 0.22, Wave::sine, bass);
    // The second bass note enters on the third beat, seven semitones (a fifth) above the root.
    mix.tone(start + 2 * BEAT, BEAT * 1.5, midi_frequency(chord.root + 7), 0.16, Wave::sine, bass);
    // A soft brush on the off-beats.
    for (int beat = 0; beat < 4; ++beat) {
      // The last argument runs from 0 to 31, a different seed for each stroke.
      mix.noise(start + beat * BEAT + BEAT / 2, 0.05, 0.03, 9000, 7000, true,
                static_cast<std::uint32_t>(bar * 4 + beat));
    }
  }
  for (const Note& note : MELODY) {
    // For {2, 4, 77, 3} the start is 2 * 2.5 + 4 * 0.3125 = 6.25 seconds, and the length is 3 *
    // 0.3125 * 0.9, about 0.84.
    const double start = note.bar * BAR + note.eighth * BEAT / 2;
    mix.tone(start, note.eighths * BEAT / 2 * 0.9, midi_frequency(note.midi), 0.16, Wave::bell,
             pluck);
  }
  mix.wrap_to(length);
  mix.normalise(0.6);
  return mix.samples();
}

}  // namespace assetgen
