// Echo removal on synthetic speech, per echo delay: the 30 s session of the quality test (far end
// alone, near end alone, both) through the echo stage. Prints ERLE over seconds 1-10, the near
// end's change when alone, its level in double talk, the estimated delay and what the estimate
// costs beside the whole stage (which includes it); then what the estimate costs on long
// recordings, where the far end talks from the start and where it talks only at the end.
//
//   bench_echo_delay [--delays 0,100,250,500] [--minutes 60] [--dir /tmp]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "aec/cancel_echo.hpp"
#include "aec/echo_delay.hpp"
#include "audio_fixtures.hpp"
#include "echo_session.hpp"
#include "wav/wav_writer.hpp"

namespace fs = std::filesystem;

namespace {

double seconds_of(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Row {
  fixtures::EchoQuality quality;
  double stage_s;
};

Row run_stage(const std::string& input, const fixtures::EchoSession& session) {
  Row row{};
  vantor::Status s;
  row.stage_s = seconds_of([&] { s = vantor::aec::cancel_echo(input, nullptr, nullptr); });
  if (!s) throw std::runtime_error("echo stage failed: " + s.code());
  const auto out = fixtures::read_pcm16(vantor::aec::aec_output_path(input)).channel(0);
  row.quality = fixtures::measure_echo_quality(session, out);
  return row;
}

std::vector<double> parse_list(const std::string& text) {
  std::vector<double> out;
  std::stringstream ss(text);
  for (std::string v; std::getline(ss, v, ',');) out.push_back(std::stod(v));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> delays = {0, 100, 250, 500};
  size_t minutes = 60;
  std::string base = fs::temp_directory_path().string();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--delays" && i + 1 < argc) {
      delays = parse_list(argv[++i]);
    } else if (a == "--minutes" && i + 1 < argc) {
      minutes = std::stoul(argv[++i]);
    } else if (a == "--dir" && i + 1 < argc) {
      base = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--delays 0,100,250,500] [--minutes 60] [--dir DIR]\n",
                   argv[0]);
      return 2;
    }
  }
  const fs::path dir = fs::path(base) / "vantor-echo-delay-bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto& voices = fixtures::session_voices();

  std::printf("30 s speech session: 0-10 s far end alone, 10-20 s near end alone, 20-30 s both\n");
  std::printf(
      "ERLE over 1-10 s; near alone: change over 11-20 s; double talk: near-end level "
      "over 21-30 s\n\n");
  std::printf("%8s | %8s %10s %12s | %9s %10s | %9s %9s\n", "delay", "ERLE", "near alone",
              "double talk", "estimate", "prominence", "estimate", "stage");
  for (double d : delays) {
    const auto session = fixtures::echo_session(voices, d, 7);
    const std::string input = (dir / "session.wav").string();
    fixtures::write_stereo16(input, fixtures::kSessionRate, session.mic, session.sys);
    const Row row = run_stage(input, session);
    vantor::aec::EchoDelay estimate;
    const double est_s = seconds_of([&] { estimate = vantor::aec::measure_echo_delay(input); });
    char est[16] = "none";
    if (estimate.delay_ms) std::snprintf(est, sizeof est, "%.1f", *estimate.delay_ms);
    std::printf("%5.0f ms | %5.1f dB %7.2f dB %9.1f dB | %6s ms %10.1f | %6.1f ms %6.0f ms\n", d,
                row.quality.erle_db, row.quality.near_change_db, row.quality.double_talk_db, est,
                estimate.prominence, est_s * 1000.0, row.stage_s * 1000.0);
    std::fflush(stdout);
  }

  if (minutes > 0) {
    // Long recordings of the 250 ms room: the session over and over (the estimate stops after two
    // minutes of far end), and the near end alone until the last session (it reads to the end).
    const auto session = fixtures::echo_session(voices, 250, 7);
    const auto near_only = fixtures::echo_session(voices, 250, 7, 0.0f);
    const size_t repeats = minutes * 60 / fixtures::kSessionSeconds;
    const auto write_long = [&](const std::string& path, bool far_at_the_end) {
      auto w = vantor::wav::WavWriter::create(path, {2, fixtures::kSessionRate, 16, false});
      if (!w) return false;
      for (size_t r = 0; r < repeats; ++r) {
        const bool quiet_far = far_at_the_end && r + 1 < repeats;
        for (size_t i = 0; i < session.mic.size(); ++i) {
          const int16_t mic = quiet_far ? near_only.mic[i] : session.mic[i];
          const int16_t sys = quiet_far ? int16_t{0} : session.sys[i];
          if (!(*w)->write_i16(mic) || !(*w)->write_i16(sys)) return false;
        }
      }
      return (*w)->finalize().ok();
    };
    std::printf("\n%zu-minute recordings, echo 250 ms:\n", minutes);
    double stage_s = 0;
    for (bool far_at_the_end : {false, true}) {
      const std::string input = (dir / "long.wav").string();
      if (!write_long(input, far_at_the_end)) return 1;
      vantor::aec::EchoDelay estimate;
      const double est_s = seconds_of([&] { estimate = vantor::aec::measure_echo_delay(input); });
      if (!far_at_the_end) {
        vantor::Status s;
        stage_s = seconds_of([&] { s = vantor::aec::cancel_echo(input, nullptr, nullptr); });
        if (!s) std::printf("echo stage failed: %s\n", s.code().c_str());
        std::printf("  whole echo stage (estimate included): %.2f s\n", stage_s);
      }
      std::printf(
          "  %-38s estimate %.1f ms over %.0f s of far end in %.3f s (%.2f%% of the stage)\n",
          far_at_the_end ? "far end only in the last 30 s:" : "far end from the start:",
          estimate.delay_ms.value_or(-1), estimate.far_s, est_s, 100.0 * est_s / stage_s);
      std::fflush(stdout);
    }
  }
  fs::remove_all(dir);
  return 0;
}
