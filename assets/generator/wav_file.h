// 16-bit PCM WAV data: the one sound format of the game, which every sound backend plays.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace assetgen {

inline constexpr int SAMPLE_RATE = 44100;

// A mono WAV file of `samples` (clamped to -1..1) at `sample_rate`.
QByteArray wav_bytes(const std::vector<float>& samples, int sample_rate = SAMPLE_RATE);

struct WavInfo {
  int channels;
  int sample_rate;
  int bits_per_sample;
  std::uint32_t data_bytes;
};

// The format of a RIFF/WAVE file of 16-bit PCM, or nothing when `bytes` is not one (a missing or
// short chunk, another encoding, a data chunk larger than the file).
std::optional<WavInfo> read_wav_info(const QByteArray& bytes);

}  // namespace assetgen
