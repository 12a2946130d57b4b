/*
 * Checks the WAV writer and the header reader against each other, and the stored samples byte by
 * byte. Files here are a 44-byte header followed by two bytes per sample.
 */
#include <assets/generator/wav_file.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WavFileTest, WritesMonoSixteenBitPcmThatReadsBack) {
  const std::vector<float> samples = {0.0F, 0.5F, -0.5F, 1.0F};
  const QByteArray bytes = assetgen::wav_bytes(samples, 22050);
  ASSERT_EQ(bytes.size(), 44 + 8);
  const auto info = assetgen::read_wav_info(bytes);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->sample_rate, 22050);
  EXPECT_EQ(info->bits_per_sample, 16);
  EXPECT_EQ(info->data_bytes, 8U);
  std::int16_t third = 0;
  // Skips the header and two samples of two bytes. Since full scale is 32767, -0.5 comes to
  // -16383.5 and must be rounded, not cut off, to give -16384.
  std::memcpy(&third, bytes.constData() + 44 + 4, 2);  // little-endian host
  EXPECT_EQ(third, -16384);
}

TEST(WavFileTest, ClampsSamplesOutsideTheRange) {
  const QByteArray bytes = assetgen::wav_bytes({3.0F, -3.0F});
  std::int16_t values[2];
  std::memcpy(values, bytes.constData() + 44, 4);
  EXPECT_EQ(values[0], 32767);
  // The range is symmetric, so the lowest value is -32767 and not -32768.
  EXPECT_EQ(values[1], -32767);
}

TEST(WavFileTest, RefusesWhatIsNotSixteenBitPcm) {
  // Each damaged copy starts from this valid 48-byte file and changes one byte or cuts off the
  // end, so a refusal can be traced to that one change.
  const QByteArray good = assetgen::wav_bytes({0.1F, 0.2F});
  QByteArray float_format = good;
  float_format[20] = 3;  // IEEE float
  QByteArray eight_bit = good;
  eight_bit[34] = 8;
  QByteArray oversized = good;
  oversized[40] = 0x7f;  // data chunk larger than the file
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"empty", {}},
               {"junk", QByteArray("not a sound at all, just text")},
               {"truncated header", good.left(30)},
               {"no data chunk", good.left(36)},
               {"float samples", float_format},
               {"eight-bit samples", eight_bit},
               {"oversized data", oversized}};
  for (const auto& c : cases) EXPECT_FALSE(assetgen::read_wav_info(c.bytes).has_value()) << c.name;
}

}  // namespace
