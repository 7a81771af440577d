/*
 * Makes synthetic test signals, stores them as WAV files, reads 16-bit ones back and measures
 * levels. Signals are float vectors with full scale 1.0 that can be delayed, mixed or muted before
 * to_i16 turns them into samples for the stereo writer and the integer measurements. The random
 * generators seed a local engine, so equal arguments repeat the same signal within one standard
 * library. The temp folder and the file size limit are scope guards, undone by their destructors.
 */
#include "audio_fixtures.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fixtures {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "vantor-pp-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Lowers only the soft limit, which cannot exceed the hard one. Limit and signal handler belong to
// the whole process, so nested instances must end in reverse order.
FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  old_soft_ = lim.rlim_cur;
  // Ignoring the signal comes before lowering the limit, so no write can hit the new limit while
  // the default action would still end the process.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  lim.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = old_soft_;
  ::setrlimit(RLIMIT_FSIZE, &lim);
  std::signal(SIGXFSZ, old_handler_);
}

namespace {
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The top byte becomes unsigned before its shift, because 0x80 or more shifted by 24 would not fit
// in int. The caller keeps i + 3 inside b.
uint32_t get32(const std::vector<uint8_t>& b, size_t i) {
  return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
}
uint16_t get16(const std::vector<uint8_t>& b, size_t i) {
  return static_cast<uint16_t>(b[i] | b[i + 1] << 8);
}
}  // namespace

void write_wav(const std::string& path, const WavSpec& spec, const std::vector<int32_t>& samples) {
  const uint32_t bytes_per = spec.bits / 8;
  std::string data;
  data.reserve(samples.size() * bytes_per);
  for (int32_t s : samples) {
    // Shifting the unsigned copy writes the low bytes of the two's complement value: -2 at 24 bits
    // becomes FE FF FF. Float files get no conversion, so the sample must already hold the float's
    // bit pattern.
    uint32_t u = static_cast<uint32_t>(s);
    for (uint32_t i = 0; i < bytes_per; ++i)
      data.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  const uint32_t data_size = spec.declared_data_bytes.value_or(static_cast<uint32_t>(data.size()));
  std::string h = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36.
  put32(h, 36 + data_size);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, spec.is_float ? 3 : 1);
  put16(h, spec.channels);
  put32(h, spec.rate);
  put32(h, spec.rate * spec.channels * bytes_per);
  put16(h, static_cast<uint16_t>(spec.channels * bytes_per));
  put16(h, spec.bits);
  h += "data";
  put32(h, data_size);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << h << data;
  if (!f) throw std::runtime_error("cannot write " + path);
}

void write_stereo16(const std::string& path, uint32_t rate, const std::vector<int16_t>& left,
                    const std::vector<int16_t>& right) {
  std::vector<int32_t> s;
  s.reserve(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    s.push_back(left[i]);
    s.push_back(right[i]);
  }
  write_wav(path, {2, rate, 16, false, std::nullopt}, s);
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                              std::istreambuf_iterator<char>());
}

// Walks the chunks from offset 12 and returns at the first data chunk, so the fmt chunk has to
// come before it to fill in channels and rate.
Pcm16 read_pcm16(const std::string& path) {
  std::vector<uint8_t> b = read_bytes(path);
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
    throw std::runtime_error("not a WAV: " + path);
  }
  Pcm16 out;
  size_t i = 12;
  while (i + 8 <= b.size()) {
    const uint32_t size = get32(b, i + 4);
    if (!std::memcmp(b.data() + i, "fmt ", 4)) {
      if (get16(b, i + 8) != 1 || get16(b, i + 22) != 16) throw std::runtime_error("not pcm16");
      out.channels = get16(b, i + 10);
      out.rate = get32(b, i + 12);
    } else if (!std::memcmp(b.data() + i, "data", 4)) {
      if (i + 8 + size > b.size()) throw std::runtime_error("short data");
      for (size_t k = 0; k + 1 < size; k += 2) {
        out.samples.push_back(static_cast<int16_t>(get16(b, i + 8 + k)));
      }
      return out;
    }
    // Chunks are padded to even length, so a size of 5 moves i by 8 + 5 + 1 = 14.
    i += 8 + size + (size & 1);
  }
  throw std::runtime_error("no data chunk");
}

std::vector<int16_t> Pcm16::channel(int c) const {
  std::vector<int16_t> out;
  for (size_t i = static_cast<size_t>(c); i < samples.size(); i += channels)
    out.push_back(samples[i]);
  return out;
}

std::vector<float> noise(size_t n, float amp, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-amp, amp);
  std::vector<float> x(n);
  for (float& v : x) v = d(gen);
  return x;
}

std::vector<float> tone(size_t n, uint32_t rate, float freq, float amp) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = amp * static_cast<float>(std::sin(2.0 * M_PI * freq * static_cast<double>(i) / rate));
  }
  return x;
}

std::vector<float> speech_like(size_t n, uint32_t rate, float amp, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::normal_distribution<double> g(0.0, 1.0);
  std::vector<float> x(n, 0.0f);
  // Two one-pole filters make a rough 200 Hz - 3 kHz band.
  const double a_lo = std::exp(-2.0 * M_PI * 3000.0 / rate);
  const double a_hi = std::exp(-2.0 * M_PI * 200.0 / rate);
  double lp = 0, lp2 = 0;
  size_t i = 0;
  while (i < n) {
    const size_t burst = static_cast<size_t>((0.3 + 1.2 * u(gen)) * rate);
    const size_t pause = static_cast<size_t>((0.1 + 0.5 * u(gen)) * rate);
    for (size_t k = 0; k < burst && i < n; ++k, ++i) {
      lp = a_lo * lp + (1 - a_lo) * g(gen);
      lp2 = a_hi * lp2 + (1 - a_hi) * lp;
      // lp holds roughly what lies below 3 kHz and lp2 the part of it below 200 Hz, so the
      // difference is the band between.
      const double band = lp - lp2;
      const double t = static_cast<double>(k) / rate;
      // The half sine starts each burst at zero and brings it back near zero, avoiding clicks,
      // while the 4 Hz factor swings between 0.2 and 1.0.
      const double env = std::sin(M_PI * static_cast<double>(k) / burst) *
                         (0.6 + 0.4 * std::sin(2.0 * M_PI * 4.0 * t));
      x[i] = static_cast<float>(amp * 2.5 * band * env);
    }
    i += pause;
  }
  for (float& v : x) v = std::clamp(v, -amp, amp);
  return x;
}

std::vector<float> delayed(const std::vector<float>& x, size_t delay, float gain) {
  std::vector<float> y(x.size(), 0.0f);
  for (size_t i = delay; i < x.size(); ++i) y[i] = x[i - delay] * gain;
  return y;
}

std::vector<float> add(const std::vector<float>& a, const std::vector<float>& b) {
  std::vector<float> y(a.size());
  // The result is as long as a: a shorter b counts as zero past its end, a longer one is cut.
  for (size_t i = 0; i < a.size(); ++i) y[i] = a[i] + (i < b.size() ? b[i] : 0.0f);
  return y;
}

void silence(std::vector<float>& x, size_t from, size_t to) {
  for (size_t i = from; i < to && i < x.size(); ++i) x[i] = 0.0f;
}

std::vector<int16_t> to_i16(const std::vector<float>& x) {
  std::vector<int16_t> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // Clamping first keeps the product inside int16_t. -1.0 gives -32767, so -32768 never occurs,
    // and 0.5 gives 16383.5, rounded to 16384.
    y[i] = static_cast<int16_t>(std::lround(std::clamp(x[i], -1.0f, 1.0f) * 32767.0f));
  }
  return y;
}

double rms_db(const std::vector<float>& x, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) s += static_cast<double>(x[i]) * x[i];
  // The 1e-30 turns pure silence into -300 dB instead of minus infinity. to must be greater than
  // from.
  return 10.0 * std::log10(s / static_cast<double>(to - from) + 1e-30);
}

double rms_db16(const std::vector<int16_t>& x, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = x[i] / 32768.0;
    s += v * v;
  }
  return 10.0 * std::log10(s / static_cast<double>(to - from) + 1e-30);
}

// Correlates the range with a cosine and a sine and combines both, so phase does not matter. A
// sine of peak A sums to about A * N / 2 over N samples, hence the factor 2 / N. Whole periods fit
// best, such as multiples of 48 samples for 1 kHz at 48 kHz.
double tone_amplitude(const std::vector<int16_t>& x, size_t from, size_t to, uint32_t rate,
                      double freq) {
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double ph = 2.0 * M_PI * freq * static_cast<double>(i) / rate;
    re += x[i] / 32768.0 * std::cos(ph);
    im += x[i] / 32768.0 * std::sin(ph);
  }
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(to - from);
}

}  // namespace fixtures
