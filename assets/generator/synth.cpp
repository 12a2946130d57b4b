/*
 * Builds a sound by adding notes and noise bursts, sample by sample, into one float buffer that
 * grows when something rings past its end. A tone is a glide between two equal pitches, and a
 * glide multiplies level, envelope and waveform for each sample. Layers simply add up, so the
 * buffer can leave -1..1 until normalise scales it. wrap_to adds samples together again, so it
 * belongs before normalise if the peak is to hold.
 */
#include <assets/generator/synth.h>

#include <assets/generator/wav_file.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

double envelope_at(const Envelope& e, double t, double length) {
  double level;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    // Falls linearly from 1 to the sustain share: with the default envelope, t = 0.055 is halfway
    // through the decay and gives 1 - 0.4 * 0.05 / 0.1 = 0.8.
    level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  // The release scales whatever level the branches gave, so a note shorter than its attack and
  // decay fades from where it stands.
  if (t > length) level *= std::max(0.0, 1 - (t - length) / e.release);
  return level;
}

double wave_at(Wave wave, double phase, double t) {
  switch (wave) {
    case Wave::sine:
      return std::sin(phase);
    case Wave::triangle:
      return 2 / std::numbers::pi * std::asin(std::sin(phase));
    case Wave::soft_square:
      return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) * 0.8;
    case Wave::bell:
      // Inharmonic partials that die away faster than the fundamental.
      return std::sin(phase) + 0.5 * std::sin(2.76 * phase) * std::exp(-6 * t) +
             0.25 * std::sin(5.4 * phase) * std::exp(-10 * t);
  }
  return 0;
}

}  // namespace

Mix::Mix(double seconds) : samples_(static_cast<std::size_t>(seconds * SAMPLE_RATE), 0.0F) {}

void Mix::add(std::size_t at, double value) {
  if (at >= samples_.size()) samples_.resize(at + 1, 0.0F);
  samples_[at] += static_cast<float>(value);
}

void Mix::tone(double start, double length, double frequency, double level, Wave wave,
               const Envelope& envelope) {
  glide(start, length, frequency, frequency, level, wave, envelope);
}

void Mix::glide(double start, double length, double from, double to, double level, Wave wave,
                const Envelope& envelope) {
  const auto first = static_cast<std::size_t>(start * SAMPLE_RATE);
  const auto count = static_cast<std::size_t>((length + envelope.release) * SAMPLE_RATE);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double frequency = from + (to - from) * std::min(1.0, t / length);
    // Summing the phase step by step keeps the wave continuous while the frequency moves;
    // computing it as frequency times t would bend the pitch wrongly.
    phase += TWO_PI * frequency / SAMPLE_RATE;
    add(first + i, level * envelope_at(envelope, t, length) * wave_at(wave, phase, t));
  }
}

void Mix::noise(double start, double length, double level, double cutoff_from, double cutoff_to,
                bool bright, std::uint32_t seed) {
  const auto first = static_cast<std::size_t>(start * SAMPLE_RATE);
  const auto count = static_cast<std::size_t>(length * SAMPLE_RATE);
  std::uint32_t state = seed * 2654435761U + 1;
  double low = 0;
  double previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525U + 1013904223U;
    // The top 24 bits of the state, divided by 2^23 and shifted, give a value from -1 up to just
    // below 1.
    const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    const double t = static_cast<double>(i) / static_cast<double>(count);
    const double cutoff = cutoff_from + (cutoff_to - cutoff_from) * t;
    // One-pole low-pass coefficient: a 1000 Hz cut-off gives about 0.13, so each sample moves 13%
    // of the way to the new noise value.
    const double k = 1 - std::exp(-TWO_PI * cutoff / SAMPLE_RATE);
    low += k * (white - low);
    double value = low;
    if (bright) {
      value = low - previous;
      previous = low;
      value *= 4;
    }
    const double fade = std::min(1.0, t * 40) * std::pow(1 - t, 2);
    add(first + i, level * value * fade);
  }
}

void Mix::normalise(double peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  const auto scale = static_cast<float>(peak / loudest);
  for (float& s : samples_) s *= scale;
}

void Mix::wrap_to(double seconds) {
  const auto length = static_cast<std::size_t>(seconds * SAMPLE_RATE);
  // With a length of 44100, sample 44110 lands on 10; a tail longer than the loop wraps more than
  // once.
  for (std::size_t i = length; i < samples_.size(); ++i) samples_[i % length] += samples_[i];
  samples_.resize(length);
}

double midi_frequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace assetgen
