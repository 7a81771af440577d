// Post-pass of synthetic 10- and 60-minute recordings, normal and fused, each in a child process
// of its own so that its peak memory is its own. Prints each stage's time, realtime factor and
// the peak resident memory at each stage boundary, then the echo canceller alone on the same
// frames (only its calls timed) and each post-pass total as a ratio of it, in wall and processor
// time, then the time of sox (rate conversion to 16 kHz) plus flac on the same input and the
// ratio of the two.
//
//   bench_postpass [--minutes 10,60] [--dir /tmp] [--keep]
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aec/echo_canceller.hpp"
#include "core/clock.hpp"
#include "postpass/run_postpass.hpp"
#include "wav/wav_reader.hpp"
#include "wav/wav_writer.hpp"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRate = 48000;

double peak_mb_self() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double seconds_since(const vantor::Clock& clock, vantor::Clock::Steady t0) {
  return std::chrono::duration<double>(clock.now() - t0).count();
}

// Speech-like talker: band-passed noise in bursts of 0.3-1.5 s with short pauses.
class Talker {
 public:
  explicit Talker(uint32_t seed) : gen_(seed) {}
  float next() {
    if (left_ == 0) start_burst();
    --left_;
    if (in_pause_) return 0.0f;
    lp_ = a_lo_ * lp_ + (1 - a_lo_) * g_(gen_);
    lp2_ = a_hi_ * lp2_ + (1 - a_hi_) * lp_;
    const double k = static_cast<double>(len_ - left_);
    const double env = std::sin(M_PI * k / static_cast<double>(len_));
    return static_cast<float>(0.8 * (lp_ - lp2_) * env);
  }

 private:
  void start_burst() {
    in_pause_ = !in_pause_;
    len_ = static_cast<size_t>((in_pause_ ? 0.1 + 0.5 * u_(gen_) : 0.3 + 1.2 * u_(gen_)) * kRate);
    left_ = len_;
  }
  std::mt19937 gen_;
  std::uniform_real_distribution<double> u_{0.0, 1.0};
  std::normal_distribution<double> g_{0.0, 1.0};
  const double a_lo_ = std::exp(-2.0 * M_PI * 3000.0 / kRate);
  const double a_hi_ = std::exp(-2.0 * M_PI * 200.0 / kRate);
  double lp_ = 0, lp2_ = 0;
  bool in_pause_ = true;
  size_t len_ = 0, left_ = 0;
};

int16_t to_i16(float x) {
  return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, x)) * 32767.0f));
}

// A session streamed to disk: turns of about 20 s between the two parties, an 8-second pause
// every two minutes, the far end's echo (15 ms, -10 dB) and a faint noise floor in the mic.
bool write_session(const std::string& path, size_t minutes) {
  auto writer = vantor::wav::WavWriter::create(path, {2, kRate, 16, false});
  if (!writer) return false;
  Talker near(1), far(2);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> floor(-0.0005f, 0.0005f);
  std::vector<float> echo(720, 0.0f);
  size_t echo_pos = 0;
  const size_t frames = minutes * 60 * kRate;
  for (size_t i = 0; i < frames; ++i) {
    const size_t sec = i / kRate;
    const bool pause = sec % 120 >= 112;
    const bool far_turn = (sec / 20) % 2 == 1;
    const float n = near.next(), f = far.next();
    const float sys = pause ? 0.0f : (far_turn ? f : 0.05f * f);
    const float nearv = pause ? 0.0f : (far_turn ? 0.05f * n : n);
    const float mic = nearv + 0.3f * echo[echo_pos] + floor(gen);
    echo[echo_pos] = sys;
    echo_pos = (echo_pos + 1) % echo.size();
    if (!(*writer)->write_i16(to_i16(mic)) || !(*writer)->write_i16(to_i16(sys))) return false;
  }
  return (*writer)->finalize().ok();
}

struct Mark {
  std::string line;
  double at_s;
  double peak_mb;
};

// The canceller the post-pass uses, with the time spent in its own calls added up: its share of
// the run, measured in the same run and so under the same load.
class TimedCanceller final : public vantor::aec::EchoCanceller {
 public:
  TimedCanceller(std::unique_ptr<vantor::aec::EchoCanceller> inner, double& spent)
      : inner_(std::move(inner)), spent_(spent) {}
  size_t frame_length() const override { return inner_->frame_length(); }
  void set_stream_delay_ms(int delay_ms) override { inner_->set_stream_delay_ms(delay_ms); }
  vantor::Status process_render(const float* in, float* out) override {
    const auto t0 = clock_->now();
    vantor::Status s = inner_->process_render(in, out);
    spent_ += seconds_since(*clock_, t0);
    return s;
  }
  vantor::Status process_capture(const float* in, float* out) override {
    const auto t0 = clock_->now();
    vantor::Status s = inner_->process_capture(in, out);
    spent_ += seconds_since(*clock_, t0);
    return s;
  }

 private:
  std::unique_ptr<vantor::aec::EchoCanceller> inner_;
  double& spent_;
  std::shared_ptr<const vantor::Clock> clock_ = vantor::real_clock();
};

// Runs in the child: the post-pass, then its report on stdout.
int run_child(const std::string& input, bool fused, double audio_s) {
  auto clock = vantor::real_clock();
  const auto t0 = clock->now();
  std::vector<Mark> marks;
  vantor::postpass::PostpassReporter reporter(
      [&](const std::string& line) {
        if (line.rfind("STATUS postpass_aec_pct", 0) == 0) return;
        marks.push_back({line, seconds_since(*clock, t0), peak_mb_self()});
      },
      clock, t0);
  vantor::postpass::PostpassOptions options;
  options.fused = fused;
  double canceller_s = 0;
  options.make_canceller =
      [&canceller_s](uint32_t rate) -> vantor::Result<std::unique_ptr<vantor::aec::EchoCanceller>> {
    auto inner = vantor::aec::create_webrtc_echo_canceller(rate);
    if (!inner) return inner.error();
    return std::unique_ptr<vantor::aec::EchoCanceller>(
        std::make_unique<TimedCanceller>(std::move(inner).value(), canceller_s));
  };
  const auto r = vantor::postpass::run_postpass(input, options, reporter);
  const double total = seconds_since(*clock, t0);
  marks.push_back({"end", total, peak_mb_self()});

  auto stage_row = [&](const char* name, double secs) {
    if (secs < 0.05) {
      std::printf("  %-22s %9.2f s\n", name, secs);
    } else {
      std::printf("  %-22s %9.2f s  %8.1fx realtime\n", name, secs, audio_s / secs);
    }
  };
  double scan_s = 0;
  for (size_t i = 0; i + 1 < marks.size(); ++i) {
    if (marks[i].line == "STATUS postpass_scan") scan_s = marks[i + 1].at_s - marks[i].at_s;
  }
  stage_row("scan", scan_s);
  stage_row("echo cancellation", static_cast<double>(r.aec_ms) / 1000.0);
  stage_row(fused ? "trim (planned)" : "silence trim", static_cast<double>(r.vad_ms) / 1000.0);
  stage_row(fused ? "trim + resample" : "resample", static_cast<double>(r.resample_ms) / 1000.0);
  stage_row("flac", static_cast<double>(r.flac_ms) / 1000.0);
  stage_row("total", total);
  stage_row("canceller calls within", canceller_s);
  if (canceller_s > 0) std::printf("  total / canceller calls %.3f\n", total / canceller_s);
  std::printf("  peak resident memory at each line:\n");
  for (const Mark& m : marks)
    std::printf("    %8.2f s  %7.1f MB  %s\n", m.at_s, m.peak_mb, m.line.c_str());
  std::printf("  output %s\n  flags:", r.output.c_str());
  for (const auto& f : r.quality_flags) std::printf(" %s", f.c_str());
  std::printf("\n  TOTAL_SECONDS %.3f\n", total);
  std::fflush(stdout);
  return 0;
}

// Wall and processor seconds of one run. The processor time (user and system) is the steadier
// figure on a machine other work is sharing.
struct Seconds {
  double wall = -1;
  double cpu = -1;
};

double seconds_of(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double thread_cpu_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Forks, runs the post-pass in the child and returns its seconds (negative on failure).
Seconds run_mode(const std::string& input, bool fused, double audio_s) {
  std::printf("post-pass %s, %.0f min:\n", fused ? "fused" : "normal", audio_s / 60.0);
  std::fflush(stdout);
  const auto clock = vantor::real_clock();
  const auto t0 = clock->now();
  const pid_t pid = ::fork();
  if (pid == 0) std::_Exit(run_child(input, fused, audio_s));
  if (pid < 0) return {};
  int status = 0;
  rusage u{};
  ::wait4(pid, &status, 0, &u);
  const double secs = seconds_since(*clock, t0);
  const double cpu = seconds_of(u.ru_utime) + seconds_of(u.ru_stime);
  std::printf("  child peak resident memory %.1f MB, processor time %.2f s\n\n",
              static_cast<double>(u.ru_maxrss) / 1024.0, cpu);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {secs, cpu};
}

// The canceller fed every 10 ms frame of the input in order, as the echo stage feeds it; the file
// is read and converted between the timed stretches, so only the canceller's own calls count.
Seconds canceller_alone(const std::string& input) {
  auto reader = vantor::wav::WavReader::open(input);
  if (!reader) return {};
  const uint32_t rate = (*reader)->format().rate;
  auto canceller = vantor::aec::create_webrtc_echo_canceller(rate);
  if (!canceller) return {};
  (*canceller)->set_stream_delay_ms(0);
  const size_t n = rate / 100;
  constexpr size_t kFramesPerBatch = 100;
  std::vector<int16_t> raw(2 * n * kFramesPerBatch);
  std::vector<float> mic(n * kFramesPerBatch), sys(n * kFramesPerBatch), out(n);
  const auto clock = vantor::real_clock();
  std::chrono::duration<double> spent{0};
  double cpu = 0;
  for (;;) {
    size_t got = 0;
    const auto st = (*reader)->read_i16s(raw.data(), raw.size(), got);
    if (st == vantor::wav::ReadStatus::error) return {};
    const size_t frames = got / 2 / n;
    for (size_t i = 0; i < frames * n; ++i) {
      mic[i] = static_cast<float>(raw[2 * i]) / 32768.0f;
      sys[i] = static_cast<float>(raw[2 * i + 1]) / 32768.0f;
    }
    const auto t0 = clock->now();
    const double c0 = thread_cpu_seconds();
    for (size_t f = 0; f < frames; ++f) {
      if (!(*canceller)->process_render(sys.data() + f * n, out.data()) ||
          !(*canceller)->process_capture(mic.data() + f * n, out.data()))
        return {};
    }
    spent += clock->now() - t0;
    cpu += thread_cpu_seconds() - c0;
    if (st == vantor::wav::ReadStatus::end || frames < kFramesPerBatch) break;
  }
  return {spent.count(), cpu};
}

double timed_command(const std::string& cmd) {
  const auto clock = vantor::real_clock();
  const auto t0 = clock->now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return seconds_since(*clock, t0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<size_t> minutes = {10, 60};
  std::string base = fs::temp_directory_path().string();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--minutes" && i + 1 < argc) {
      minutes.clear();
      std::stringstream ss(argv[++i]);
      for (std::string m; std::getline(ss, m, ',');) minutes.push_back(std::stoul(m));
    } else if (a == "--dir" && i + 1 < argc) {
      base = argv[++i];
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: %s [--minutes 10,60] [--dir DIR] [--keep]\n", argv[0]);
      return 2;
    }
  }
  for (size_t m : minutes) {
    const fs::path dir = fs::path(base) / ("vantor-postpass-bench-" + std::to_string(m));
    fs::remove_all(dir);
    fs::create_directories(dir / "normal");
    fs::create_directories(dir / "fused");
    fs::create_directories(dir / "tools");
    const std::string input = (dir / "normal" / "recording-1.wav").string();
    std::printf("== %zu-minute recording (%s)\n", m, input.c_str());
    if (!write_session(input, m)) {
      std::fprintf(stderr, "cannot write %s\n", input.c_str());
      return 1;
    }
    fs::copy_file(input, dir / "fused" / "recording-1.wav");
    const double audio_s = static_cast<double>(m) * 60.0;
    const Seconds normal_s = run_mode(input, false, audio_s);
    const Seconds fused_s = run_mode((dir / "fused" / "recording-1.wav").string(), true, audio_s);
    const Seconds alone = canceller_alone(input);
    std::printf("echo canceller alone: %.2f s (%.1fx realtime), processor time %.2f s\n",
                alone.wall, audio_s / alone.wall, alone.cpu);
    if (alone.wall > 0 && normal_s.wall > 0 && fused_s.wall > 0) {
      std::printf("post-pass / canceller alone, wall time:      normal %.3f, fused %.3f\n",
                  normal_s.wall / alone.wall, fused_s.wall / alone.wall);
      std::printf("post-pass / canceller alone, processor time: normal %.3f, fused %.3f\n\n",
                  normal_s.cpu / alone.cpu, fused_s.cpu / alone.cpu);
    }
    const double normal = normal_s.wall, fused = fused_s.wall;

    const std::string tools16 = (dir / "tools" / "sox-16k.wav").string();
    const double sox = timed_command("sox -V1 '" + input + "' -r 16000 '" + tools16 + "'");
    const double flac = timed_command(
        "flac -s -f -o '" + (dir / "tools" / "sox-16k.flac").string() + "' '" + tools16 + "'");
    std::printf("sox -r 16000: %.2f s, flac: %.2f s, together %.2f s (%.1fx realtime)\n", sox, flac,
                sox + flac, audio_s / (sox + flac));
    if (sox > 0 && flac > 0) {
      std::printf("post-pass / (sox + flac): normal %.2f, fused %.2f\n\n", normal / (sox + flac),
                  fused / (sox + flac));
    }
    std::fflush(stdout);
    if (!keep) fs::remove_all(dir);
  }
  return 0;
}
