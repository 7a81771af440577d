/*
 * Checks the length in seconds that wav_duration_secs gives for WAV and FLAC files, including the
 * 0 it returns when a file is missing or gives no usable rate.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fixtures.hpp"
#include "flac/encode_flac.hpp"
#include "postpass/durations.hpp"

namespace {

using vantor::postpass::wav_duration_secs;

TEST(WavDuration, FromTheHeaderAlone) {
  fixtures::TempDir dir;
  // The header declares 960,000 samples; the data is not there, and is not read.
  fixtures::write_wav(dir.file("ten.wav"), {2, 48000, 16, false, 960000 * 2}, {});
  // 1,920,000 declared bytes at 4 bytes a frame are 480,000 frames, or 10 s at 48 kHz.
  EXPECT_EQ(wav_duration_secs(dir.file("ten.wav")), 10.0f);
  fixtures::write_wav(dir.file("zero-rate.wav"), {2, 0, 16, false, {}}, {1, 2});
  EXPECT_EQ(wav_duration_secs(dir.file("zero-rate.wav")), 0.0f);
  fixtures::write_wav(dir.file("mono24.wav"), {1, 16000, 24, false, {}},
                      std::vector<int32_t>(8000, 3));
  // 8000 mono samples at 16 kHz.
  EXPECT_EQ(wav_duration_secs(dir.file("mono24.wav")), 0.5f);
  EXPECT_EQ(wav_duration_secs(dir.file("missing.wav")), 0.0f);
}

TEST(WavDuration, OnlyTheLowerCaseFlacExtensionIsReadAsFlac) {
  fixtures::TempDir dir;
  const auto x = fixtures::to_i16(fixtures::noise(16000 * 2, 0.2f, 1));
  fixtures::write_stereo16(dir.file("a.wav"), 16000, x, x);
  ASSERT_TRUE(vantor::flac::encode_flac(dir.file("a.wav"), dir.file("a.flac")).ok());
  // The bytes are the same as in a.flac, so the 0 below comes from the extension alone.
  std::filesystem::copy_file(dir.file("a.flac"), dir.file("b.FLAC"));
  EXPECT_EQ(wav_duration_secs(dir.file("a.flac")), 2.0f);
  EXPECT_EQ(wav_duration_secs(dir.file("b.FLAC")), 0.0f);
}

}  // namespace
