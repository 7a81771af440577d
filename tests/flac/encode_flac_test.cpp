/*
 * Checks the FLAC encoder against the metaflac and flac command-line tools, which must be
 * installed, and the duration reader against headers built byte by byte. Inputs are written to a
 * temporary folder, then the tests compare listed metadata and decoded samples for good WAVs, the
 * returned status for bad ones, and seconds for the headers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio_fixtures.hpp"
#include "flac/encode_flac.hpp"
#include "flac/flac_duration.hpp"

namespace {

using vantor::flac::encode_flac;
using vantor::flac::flac_duration_secs;

// Runs a shell command; returns its exit status and fills `out` with its stdout.
int run(const std::string& cmd, std::string* out = nullptr) {
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::string text;
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // This is a wait status, not a bare exit code: on Linux, exit code 1 comes back as 256. Zero
  // still means success.
  const int status = ::pclose(p);
  if (out) *out = text;
  return status;
}

size_t count(const std::string& text, const std::string& what) {
  size_t c = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++c;
  return c;
}

TEST(EncodeFlac, StreamHasOnlyStreamInfoAndDecodesToTheSameSamples) {
  struct Case {
    uint16_t channels;
    uint32_t rate;
    size_t frames;
  } cases[] = {
      {2, 16000, 16000 * 3 + 123},  // last frame shorter than 4096
      {1, 48000, 4096 * 2},         // whole blocks only
      {2, 44100, 100},
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string wav = dir.file("in.wav"), flac = dir.file("in.flac");
    std::vector<int32_t> samples;
    // The two channels carry different signals, so swapped or merged channels would fail the
    // sample comparison.
    const auto a = fixtures::to_i16(fixtures::speech_like(c.frames, c.rate, 0.5f, 7));
    const auto b = fixtures::to_i16(fixtures::noise(c.frames, 0.05f, 8));
    for (size_t i = 0; i < c.frames; ++i) {
      samples.push_back(a[i]);
      if (c.channels == 2) samples.push_back(b[i]);
    }
    fixtures::write_wav(wav, {c.channels, c.rate, 16, false, {}}, samples);
    ASSERT_TRUE(encode_flac(wav, flac).ok()) << c.rate;

    std::string list;
    ASSERT_EQ(run("metaflac --list '" + flac + "'", &list), 0) << list;
    EXPECT_EQ(count(list, "METADATA block #"), 1u) << list;
    EXPECT_NE(list.find("type: 0 (STREAMINFO)"), std::string::npos) << list;
    EXPECT_NE(list.find("is last: true"), std::string::npos) << list;
    // The last block doesn't count towards the minimum: 48,123 frames end in a block of 3,067, and
    // 100 frames have no full block at all, yet 4096 is expected.
    EXPECT_NE(list.find("minimum blocksize: 4096 samples"), std::string::npos) << list;
    EXPECT_NE(list.find("maximum blocksize: 4096 samples"), std::string::npos) << list;
    EXPECT_NE(list.find("total samples: " + std::to_string(c.frames)), std::string::npos) << list;
    // Without a stored MD5, the flac -t run below would have no checksum of the whole audio to
    // compare with.
    EXPECT_EQ(list.find("MD5 signature: 00000000000000000000000000000000"), std::string::npos);

    std::string test;
    EXPECT_EQ(run("flac -t -s '" + flac + "'", &test), 0) << test;
    const std::string back = dir.file("back.wav");
    ASSERT_EQ(run("flac -d -s -f -o '" + back + "' '" + flac + "'"), 0);
    const auto decoded = fixtures::read_pcm16(back);
    EXPECT_EQ(decoded.channels, c.channels);
    EXPECT_EQ(decoded.rate, c.rate);
    EXPECT_EQ(decoded.samples, std::vector<int16_t>(samples.begin(), samples.end()));
    EXPECT_NEAR(flac_duration_secs(flac), static_cast<float>(c.frames) / c.rate, 1e-6);
  }
}

TEST(EncodeFlac, RefusesNon16BitSamplesWithoutCreatingTheFile) {
  fixtures::TempDir dir;
  fixtures::write_wav(dir.file("in.wav"), {2, 48000, 24, false, {}}, {1, 2, 3, 4});
  auto s = encode_flac(dir.file("in.wav"), dir.file("in.flac"));
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.code(), "unsupported_wav");
  EXPECT_FALSE(std::filesystem::exists(dir.file("in.flac")));
}

TEST(EncodeFlac, FailuresCarryAMessage) {
  fixtures::TempDir dir;
  // Missing input, a rate beyond the format, a truncated input, a full disk.
  EXPECT_FALSE(encode_flac(dir.file("missing.wav"), dir.file("a.flac")).ok());
  fixtures::write_wav(dir.file("fast.wav"), {2, 700000, 16, false, {}}, {1, 2, 3, 4});
  auto fast = encode_flac(dir.file("fast.wav"), dir.file("b.flac"));
  ASSERT_FALSE(fast.ok());
  EXPECT_FALSE(fast.code().empty());
  // 20,000 samples of 16 bits take 40,000 bytes, well short of the 90,000 given here.
  fixtures::write_wav(dir.file("short.wav"), {2, 16000, 16, false, 90000},
                      std::vector<int32_t>(20000, 9));
  EXPECT_FALSE(encode_flac(dir.file("short.wav"), dir.file("c.flac")).ok());

  // Ten seconds of stereo at 16,000 Hz is 640,000 bytes, and noise compresses poorly, so the
  // output passes the 50,000-byte limit. The WAV is itself bigger than that, so it is written
  // before the limit starts.
  const auto x = fixtures::to_i16(fixtures::noise(16000 * 10, 0.5f, 1));
  fixtures::write_stereo16(dir.file("big.wav"), 16000, x, x);
  vantor::Status full;
  {
    fixtures::FileSizeLimit limit(50'000);
    full = encode_flac(dir.file("big.wav"), dir.file("d.flac"));
  }
  ASSERT_FALSE(full.ok());
  EXPECT_NE(full.code().find("too large"), std::string::npos) << full.code();
}

TEST(FlacDuration, ReadsStreamInfoAlone) {
  fixtures::TempDir dir;
  // A header by hand: 16,000 Hz, 160,000 samples per channel.
  auto header = [](uint8_t block_byte, uint32_t rate, uint64_t total) {
    std::string h = "fLaC";
    h.push_back(static_cast<char>(block_byte));
    // The length is passed because the literal starts with NUL. 0x22 is 34, the STREAMINFO size;
    // with the 8 bytes before it, the whole header is 42 bytes.
    h += std::string("\x00\x00\x22", 3);
    h += std::string(10, '\0');
    // The rate takes 20 bits over three bytes: 16,000 is 0x3E80, giving 0x03, 0xE8 and a high
    // nibble of 0. The rest of the third byte holds channels minus one, here 1 for stereo, and the
    // top bit of bits per sample minus one.
    h.push_back(static_cast<char>(rate >> 12));
    h.push_back(static_cast<char>((rate >> 4) & 0xFF));
    h.push_back(static_cast<char>(((rate & 0xF) << 4) | (1 << 1)));
    h.push_back(static_cast<char>((15 << 4) | ((total >> 32) & 0xF)));
    for (int s = 24; s >= 0; s -= 8) h.push_back(static_cast<char>((total >> s) & 0xFF));
    h += std::string(16, '\0');
    return h;
  };
  // big_total needs more than 32 bits of the total: the low 32 alone would give 1 second. short
  // lacks just the last MD5 byte and must still read as 0.
  struct Case {
    const char* name;
    std::string bytes;
    float secs;
  } cases[] = {
      {"ok", header(0x00, 16000, 160000), 10.0f},
      {"last_flag", header(0x80, 16000, 160000), 10.0f},
      {"big_total", header(0x00, 48000, (1ull << 32) + 48000), 89479.485f},
      {"not_streaminfo", header(0x04, 16000, 160000), 0.0f},
      {"rate_zero", header(0x00, 0, 160000), 0.0f},
      {"total_unknown", header(0x00, 16000, 0), 0.0f},
      {"short", header(0x00, 16000, 160000).substr(0, 41), 0.0f},
      {"not_flac", "RIFF" + header(0x00, 16000, 160000).substr(4), 0.0f},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string(c.name) + ".flac");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_FLOAT_EQ(flac_duration_secs(path), c.secs) << c.name;
  }
  EXPECT_EQ(flac_duration_secs(dir.file("missing.flac")), 0.0f);
}

}  // namespace
