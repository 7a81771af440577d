// Merge time of two 60-minute temporary tracks into the stereo output, with and without drift
// correction. Usage: capture_merge_bench [folder] (default: the system's temp folder).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "wav/merge.hpp"
#include "wav/output_file.hpp"

using namespace vantor::capture;
namespace fs = std::filesystem;

namespace {

// Writes a 440 Hz and a 1000 Hz mono track once, then merges that pair twice into one output path,
// so the runs differ only in the correction given to the first input. The tracks live in a folder
// named after the process id, which main removes on both of its returns.
constexpr uint64_t kSamples = 60ull * 60 * 48000;

bool write_track(const std::string& path, double hz) {
  auto f = OutputFile::create_wav(path, 1);
  if (!f.ok()) return false;
  std::vector<uint8_t> chunk(2 * 48000);
  // kSamples is 172,800,000, a whole number of 48,000-sample chunks, so the loop ends exactly on
  // the length given to the header.
  for (uint64_t done = 0; done < kSamples; done += 48000) {
    for (size_t i = 0; i < 48000; ++i) {
      // The phase restarts with each one-second chunk; a whole-number frequency completes its last
      // cycle there, so the chunks join without a jump.
      auto s = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / 48000));
      // Low byte first, as 16-bit WAV samples are laid out: -2 becomes FE FF.
      chunk[2 * i] = static_cast<uint8_t>(s & 0xFF);
      chunk[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
    }
    if (!f.value().write(chunk).ok()) return false;
  }
  bool ok = f.value().rewrite_header(1, kSamples * 2).ok();
  f.value().close();
  return ok;
}

double cpu_seconds() {
  // Covers all threads of the process since it started, so one run's cost is the difference of two
  // readings.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  fs::path dir = base / ("vantor-merge-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string mic = (dir / "rec.mic.caf").string(), sys = (dir / "rec.sys.caf").string();
  const std::string out = (dir / "rec.wav").string();
  if (!write_track(mic, 440) || !write_track(sys, 1000)) {
    std::fprintf(stderr, "could not write the tracks in %s\n", dir.c_str());
    fs::remove_all(dir);
    return 1;
  }
  std::printf("two 60-minute tracks (%.0f MB each) in %s\n", (kSamples * 2 + 44) / 1e6,
              dir.c_str());
  struct Run {
    const char* name;
    std::optional<double> correction;
  };
  for (const Run& run : {Run{"merge", std::nullopt}, Run{"merge with drift correction", 1.00002}}) {
    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    auto frames = merge_tracks(out, MergeInput{mic, run.correction}, MergeInput{sys, std::nullopt});
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpu_seconds() - cpu0;
    if (!frames.ok()) {
      std::printf("%s failed: %s\n", run.name, std::string(frames.error().kind).c_str());
      continue;
    }
    // A stereo 16-bit frame takes 4 bytes: 172,800,000 frames are 691.2 MB, and a 2-second merge
    // shows as 346 MB/s.
    std::printf("%-28s %10llu frames  wall %.2f s  cpu %.2f s  %.0f MB/s written\n", run.name,
                static_cast<unsigned long long>(frames.value()), wall, cpu,
                frames.value() * 4 / 1e6 / wall);
  }
  fs::remove_all(dir);
  return 0;
}
