/*
 * Writes float samples as a WAV file and reads back the format of such a file. Numbers are put
 * together byte by byte in little-endian order, so the result doesn't depend on the machine. The
 * reader walks the chunks, skipping unknown ones, and stops at the first data chunk, which must
 * come after the format chunk.
 */
#include <assets/generator/wav_file.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {
namespace {

void put_u32(QByteArray& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_u16(QByteArray& out, std::uint16_t value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>((value >> 8) & 0xff));
}

std::uint32_t get_u32(const QByteArray& in, qsizetype at) {
  std::uint32_t value = 0;
  // Going through an unsigned byte stops a negative char from filling the upper bits with ones.
  // The caller must make sure that four bytes exist at this position.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(in[at + i]);
  return value;
}

std::uint16_t get_u16(const QByteArray& in, qsizetype at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(in[at]) |
                                    (static_cast<std::uint8_t>(in[at + 1]) << 8));
}

}  // namespace

QByteArray wav_bytes(const std::vector<float>& samples, int sample_rate) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  QByteArray out;
  out.reserve(static_cast<qsizetype>(44 + data_bytes));
  out.append("RIFF");
  // The RIFF size leaves out its own 8 byte header: 100 samples make 200 data bytes and a size of
  // 236.
  put_u32(out, 36 + data_bytes);
  out.append("WAVEfmt ");
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // mono
  put_u32(out, static_cast<std::uint32_t>(sample_rate));
  // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
  // mono 16-bit data.
  put_u32(out, static_cast<std::uint32_t>(sample_rate) * 2);
  put_u16(out, 2);
  put_u16(out, 16);
  out.append("data");
  put_u32(out, data_bytes);
  for (float sample : samples) {
    // Without the clamp, a loud sample would not fit into 16 bits.
    const float clamped = std::clamp(sample, -1.0F, 1.0F);
    put_u16(out,
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0F))));
  }
  return out;
}

std::optional<WavInfo> read_wav_info(const QByteArray& bytes) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
    return std::nullopt;
  std::optional<WavInfo> format;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(at, 4);
    const std::uint32_t size = get_u32(bytes, at + 4);
    const qsizetype body = at + 8;
    // Checked before the body is read, so the format fields below stay within the buffer.
    if (size > static_cast<std::uint64_t>(bytes.size() - body)) return std::nullopt;
    if (id == "fmt ") {
      if (size < 16 || get_u16(bytes, body) != 1) return std::nullopt;
      format = WavInfo{get_u16(bytes, body + 2), static_cast<int>(get_u32(bytes, body + 4)),
                       get_u16(bytes, body + 14), 0};
      if (format->bits_per_sample != 16 || format->channels < 1) return std::nullopt;
    } else if (id == "data") {
      if (!format) return std::nullopt;
      format->data_bytes = size;
      return format;
    }
    // Chunks start at even offsets: a body of 5 bytes at 20 is followed by a padding byte, and the
    // next chunk starts at 26.
    at = body + size + (size % 2);
  }
  return std::nullopt;
}

}  // namespace assetgen
