/*
 * Renders two speech texts through external tools, arranges them into a 30 s call with a simulated
 * room echo, and scores what an echo canceller made of it. session_voices caches the rendered
 * speech; echo_session lays it out, sends the far signal through the path from room_echo_path and
 * adds the near signal to form the microphone track. measure_echo_quality compares processed audio
 * with that session by sample index, so the output must stay time-aligned with the input and cover
 * the full 30 s.
 */
#include "echo_session.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

extern char** environ;

namespace fixtures {
namespace {

// Arguments go straight to the program without a shell, so the spaces and punctuation in the
// speech texts need no quoting. Taking args by value gives the writable strings that argv points
// into.
void run_tool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error(args[0] + " could not be started (is it installed?)");
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " failed");
  }
}

constexpr const char* kFarText =
    "Thank you for making time for me today. The week started well, and I kept to the breathing "
    "exercises every morning, just as we planned. On Tuesday the meeting with my manager went "
    "better than I feared. I said what I needed to say, and she listened. Then on Thursday "
    "everything felt heavy again. I could not sleep, and I kept going over the same conversation "
    "in my head, again and again, until it was nearly light outside.";
constexpr const char* kNearText =
    "That sounds like a week with real progress in it, even if the end of it was hard. Let us "
    "slow down and look at Thursday together. What was happening just before the heaviness came "
    "back? Was there a moment, a message, or a thought that you remember? Take your time, there "
    "is no rush at all, and we can come back to the good parts of the week afterwards.";

double energy(const std::vector<int16_t>& x, size_t from, size_t to) {
  double e = 0;
  for (size_t i = from; i < to; ++i) e += static_cast<double>(x[i]) * x[i];
  return e;
}

}  // namespace

std::vector<float> synth_speech(const TempDir& dir, const std::string& voice,
                                const std::string& text, float peak, uint32_t rate) {
  const std::string raw = dir.file("espeak-" + voice + ".wav");
  const std::string resampled = dir.file("espeak-" + voice + "-48k.wav");
  run_tool({"espeak-ng", "-v", voice, "-s", "150", "-w", raw, text});
  run_tool({"sox", "-q", "-D", raw, "-r", std::to_string(rate), "-b", "16", resampled});
  const Pcm16 pcm = read_pcm16(resampled);
  if (pcm.channels != 1 || pcm.rate != rate) throw std::runtime_error("unexpected speech");
  // Starting at 1 keeps the scaling below from dividing by zero when the file is silent.
  int max_abs = 1;
  for (int16_t s : pcm.samples) max_abs = std::max(max_abs, std::abs(static_cast<int>(s)));
  std::vector<float> x(pcm.samples.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = peak * static_cast<float>(pcm.samples[i]) / max_abs;
  return x;
}

const SessionVoices& session_voices(uint32_t rate) {
  // References into a std::map survive later insertions, so earlier callers keep a valid one when
  // another rate is added.
  static std::map<uint32_t, SessionVoices> made;
  auto it = made.find(rate);
  if (it != made.end()) return it->second;
  TempDir dir;
  SessionVoices v{rate, synth_speech(dir, "en-us+f3", kFarText, 0.5f, rate),
                  synth_speech(dir, "en-gb+m3", kNearText, 0.5f, rate)};
  // echo_session copies 20 s from each voice, 960000 samples at 48 kHz, and does not check the
  // lengths itself.
  if (v.far.size() < 20 * rate || v.near.size() < 20 * rate) {
    throw std::runtime_error("speech shorter than 20 s");
  }
  return made.emplace(rate, std::move(v)).first->second;
}

std::vector<EchoTap> room_echo_path(uint32_t rate, double delay_ms, uint32_t seed) {
  const auto direct = static_cast<size_t>(std::lround(delay_ms * rate / 1000.0));
  std::vector<EchoTap> path{{direct, 0.5f}};
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> when(0.001, 0.150);
  std::normal_distribution<double> gain(0.0, 1.0);
  const double tau = 0.150 / std::log(1000.0);  // amplitude 60 dB down after 150 ms
  std::vector<double> taps_s(150), gains(150);
  double reflected = 0;
  for (size_t k = 0; k < taps_s.size(); ++k) {
    taps_s[k] = when(gen);
    gains[k] = gain(gen) * std::exp(-taps_s[k] / tau);
    reflected += gains[k] * gains[k];
  }
  // The direct gain of 0.5 has energy 0.25; once scaled, the reflections' squared gains sum to
  // 0.0625, a quarter of that.
  const double scale = std::sqrt(0.25 * 0.25 / reflected);  // 6 dB below the direct 0.25
  for (size_t k = 0; k < taps_s.size(); ++k) {
    path.push_back({direct + static_cast<size_t>(std::lround(taps_s[k] * rate)),
                    static_cast<float>(gains[k] * scale)});
  }
  return path;
}

// Convolution with a sparse response: each tap adds a delayed, scaled copy of x. Taps may be
// unsorted or coincide, and the tail past the end of x is cut.
std::vector<float> through_path(const std::vector<float>& x, const std::vector<EchoTap>& path) {
  std::vector<float> y(x.size(), 0.0f);
  for (const EchoTap& t : path) {
    for (size_t i = t.at; i < x.size(); ++i) y[i] += t.gain * x[i - t.at];
  }
  return y;
}

EchoSession echo_session(const SessionVoices& voices, double delay_ms, uint32_t seed,
                         float echo_scale, float noise_amp) {
  const size_t ten = 10 * voices.rate, n = kSessionSeconds * voices.rate;
  std::vector<float> far(n, 0.0f), near(n, 0.0f);
  // The far voice's first ten seconds fill 0-10 s and its next ten fill 20-30 s, while the near
  // voice runs unbroken from 10 to 30 s.
  std::copy_n(voices.far.begin(), ten, far.begin());
  std::copy_n(voices.far.begin() + static_cast<std::ptrdiff_t>(ten), ten,
              far.begin() + static_cast<std::ptrdiff_t>(2 * ten));
  std::copy_n(voices.near.begin(), 2 * ten, near.begin() + static_cast<std::ptrdiff_t>(ten));
  auto path = room_echo_path(voices.rate, delay_ms, seed);
  for (EchoTap& t : path) t.gain *= echo_scale;
  auto mic = add(near, through_path(far, path));
  // seed + 1 keeps the noise from drawing on the same engine sequence as the room taps.
  if (noise_amp > 0) mic = add(mic, noise(n, noise_amp, seed + 1));
  EchoSession s;
  s.rate = voices.rate;
  s.near = near;
  s.mic = to_i16(mic);
  s.sys = to_i16(far);
  return s;
}

EchoQuality measure_echo_quality(const EchoSession& s, const std::vector<int16_t>& out) {
  const auto at = [&s](size_t seconds) { return seconds * s.rate; };
  EchoQuality q{};
  // The floor of 1.0 keeps the ratio finite when the output is all zeros.
  q.erle_db =
      10.0 * std::log10(energy(s.mic, at(1), at(10)) / std::max(energy(out, at(1), at(10)), 1.0));
  q.near_change_db = 10.0 * std::log10(energy(out, at(11), at(20)) / energy(s.mic, at(11), at(20)));
  const size_t window = s.rate / 100;
  double out_e = 0, near_e = 0;
  for (size_t w = at(21); w + window <= at(30); w += window) {
    double e = 0;
    for (size_t i = w; i < w + window; ++i) e += static_cast<double>(s.near[i]) * s.near[i];
    // Skipping the window leaves it out of both sums, so echo left in the near voice's pauses does
    // not count.
    if (10.0 * std::log10(e / static_cast<double>(window) + 1e-30) < -50.0) continue;  // silent
    // near is float, so its energy is scaled by 32767 squared to match the 16-bit samples from
    // to_i16.
    near_e += e * 32767.0 * 32767.0;
    out_e += energy(out, w, w + window);
  }
  q.double_talk_db = 10.0 * std::log10(out_e / near_e);
  return q;
}

}  // namespace fixtures
