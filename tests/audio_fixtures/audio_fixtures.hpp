// Test audio made on the spot: WAV files written byte by byte (independently of the code under
// test), synthetic speech-like bursts, tones, noise and echoes, and a temp folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Names of the files in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

// While alive, files of this process cannot grow past `bytes` (writes fail with EFBIG instead of
// killing the process): a disk that fills up, for one test case.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();

 private:
  uint64_t old_soft_;
  void (*old_handler_)(int);
};

struct WavSpec {
  uint16_t channels = 2;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  bool is_float = false;
  // A data size to declare instead of the real one (to fake a truncated file).
  std::optional<uint32_t> declared_data_bytes;
};

// Samples are interleaved; each is stored in `bits` bits (little endian, truncated).
void write_wav(const std::string& path, const WavSpec& spec, const std::vector<int32_t>& samples);
void write_stereo16(const std::string& path, uint32_t rate, const std::vector<int16_t>& left,
                    const std::vector<int16_t>& right);

struct Pcm16 {
  uint16_t channels = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved
  std::vector<int16_t> channel(int c) const;
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};
// Reads a 16-bit PCM WAV (any chunk layout); throws std::runtime_error on anything else.
Pcm16 read_pcm16(const std::string& path);

std::vector<uint8_t> read_bytes(const std::string& path);

// Deterministic noise in [-amp, amp].
std::vector<float> noise(size_t n, float amp, uint32_t seed);
// A sine of the given frequency and peak amplitude (full scale 1.0).
std::vector<float> tone(size_t n, uint32_t rate, float freq, float amp);
// Speech-like bursts: band-passed noise under a syllable envelope, bursts of 0.3-1.5 s separated
// by pauses of 0.1-0.6 s. Peak amplitude about amp.
std::vector<float> speech_like(size_t n, uint32_t rate, float amp, uint32_t seed);
// x delayed by `delay` samples and scaled by gain.
std::vector<float> delayed(const std::vector<float>& x, size_t delay, float gain);
std::vector<float> add(const std::vector<float>& a, const std::vector<float>& b);
// Zeroes [from, to) of x.
void silence(std::vector<float>& x, size_t from, size_t to);

// Full scale 1.0 -> 32767, clamped, rounded.
std::vector<int16_t> to_i16(const std::vector<float>& x);

// RMS of x[from, to) in dB relative to full scale (1.0 or 32768).
double rms_db(const std::vector<float>& x, size_t from, size_t to);
double rms_db16(const std::vector<int16_t>& x, size_t from, size_t to);
// Amplitude of the frequency component f in x (Goertzel over the whole range), as a sine peak.
double tone_amplitude(const std::vector<int16_t>& x, size_t from, size_t to, uint32_t rate,
                      double freq);

}  // namespace fixtures
