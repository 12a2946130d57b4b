// A small additive synthesiser: tones with envelopes, bells, filtered noise and glides mixed
// into one buffer of samples, all deterministic (noise from a seeded generator).
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { sine, triangle, soft_square, bell };

struct Envelope {
  double attack = 0.005;  // seconds to full level
  double decay = 0.1;     // seconds from full level down to `sustain`
  double sustain = 0.6;   // share of full level held until the note ends
  double release = 0.15;  // seconds to silence after the note ends
};

class Mix {
 public:
  explicit Mix(double seconds);

  // A note of `frequency` Hz from `start` for `length` seconds (plus its release).
  void tone(double start, double length, double frequency, double level, Wave wave,
            const Envelope& envelope = {});
  // A pitch gliding from `from` to `to` Hz over `length` seconds.
  void glide(double start, double length, double from, double to, double level, Wave wave,
             const Envelope& envelope = {});
  // A burst of noise through a low-pass filter whose cut-off moves from `cutoff_from` to
  // `cutoff_to` Hz, fading out over `length` seconds; `bright` removes the low end.
  void noise(double start, double length, double level, double cutoff_from, double cutoff_to,
             bool bright, std::uint32_t seed);

  // Scales the whole buffer so its loudest sample is `peak`.
  void normalise(double peak);
  // Folds whatever rang past the end back onto the start, for a seamless loop of `seconds`.
  void wrap_to(double seconds);

  const std::vector<float>& samples() const { return samples_; }

 private:
  void add(std::size_t at, double value);
  std::vector<float> samples_;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double midi_frequency(int note);

}  // namespace assetgen
