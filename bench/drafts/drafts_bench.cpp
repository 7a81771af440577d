// Latency of the draft operations the front end calls most, against stores of growing size.
// Every operation reads the whole file and every change rewrites it, so each figure comes with
// an anchor measured in the same iterations on the same file: a plain read of its bytes for
// the listing, and that read plus an atomic replace of the same bytes (write a temporary file,
// flush it, rename it over) for the changes. `op_ms` is the operation, `anchor_ms` the anchor,
// and `ratio` the two divided, which a busy machine moves far less than the times themselves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "drafts/draft_json.hpp"
#include "drafts/operations.hpp"
#include "drafts/store.hpp"

using namespace vantor;
using namespace vantor::drafts;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct BenchStore {
  fs::path root;
  AppPaths paths;
  DraftsLock lock;
  std::unique_ptr<DraftsStore> store;

  explicit BenchStore(int count) {
    char tmpl[] = "/tmp/vantor-drafts-bench-XXXXXX";
    root = ::mkdtemp(tmpl);
    paths = AppPaths::at(root / "data");
    store = std::make_unique<DraftsStore>(drafts_path(paths), lock, std::make_shared<FakeClock>(),
                                          posix_drafts_files());
    std::vector<Draft> drafts;
    for (int i = 0; i < count; ++i) {
      Draft d;
      d.id = "draft-1767225600000-" + std::to_string(i);
      d.path =
          (paths.recordings_dir() / ("recording-" + std::to_string(1767225600000 + i) + ".flac"))
              .string();
      d.created_at_ms = 1767225600000 + static_cast<uint64_t>(i);
      d.size_bytes = 1234567;
      d.duration_s = 1800.5f;
      d.recorded_duration_s = 1812.25f;
      d.client = RecordingClient{"client-" + std::to_string(i % 40), "Client Name", ""};
      d.notes = {"A note about the session", "Another one"};
      d.title = "Session " + std::to_string(i);
      d.session_id = "6d1f0c1e-0000-4000-8000-" + std::to_string(100000000000 + i);
      d.quality_flags = std::vector<std::string>{};
      drafts.push_back(std::move(d));
    }
    fs::create_directories(paths.recordings_dir());
    std::ofstream(file()) << write_drafts(drafts);
  }
  ~BenchStore() { fs::remove_all(root); }

  fs::path file() const { return paths.recordings_dir() / "drafts.json"; }

  // The file's bytes into a buffer of its size.
  std::string read_plain() const {
    std::string bytes(fs::file_size(file()), '\0');
    int fd = ::open(file().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    size_t have = 0;
    while (have < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
      if (n <= 0) break;
      have += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
  }

  // The floor of any change: read the bytes, then replace the file with them atomically.
  void replace_plain() const {
    const std::string bytes = read_plain();
    const auto tmp = paths.recordings_dir() / "anchor.tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (ok) fs::rename(tmp, file());
  }
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `op` on the clock and `anchor` off it in every iteration, and reports both.
template <class Op, class Anchor>
void measure(benchmark::State& state, Op op, Anchor anchor) {
  double op_total = 0;
  double anchor_total = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    op();
    const double op_ms = ms_since(start);
    state.SetIterationTime(op_ms / 1000.0);
    op_total += op_ms;
    start = Clock::now();
    anchor();
    anchor_total += ms_since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["op_ms"] = op_total / n;
  state.counters["anchor_ms"] = anchor_total / n;
  state.counters["ratio"] = anchor_total > 0 ? op_total / anchor_total : 0;
}

void BM_list_drafts(benchmark::State& state) {
  BenchStore s(static_cast<int>(state.range(0)));
  measure(
      state,
      [&] {
        auto text = s.store->snapshot_text();
        benchmark::DoNotOptimize(text);
      },
      [&] {
        auto bytes = s.read_plain();
        benchmark::DoNotOptimize(bytes);
      });
}

void BM_set_draft_notes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchStore s(count);
  const std::string id = "draft-1767225600000-" + std::to_string(count / 2);
  int round = 0;
  measure(
      state,
      [&] {
        // A different note each time, so that every call really changes the file.
        auto st = set_notes(*s.store, id, {"edited note " + std::to_string(++round)});
        if (!st) state.SkipWithError(st.code().c_str());
      },
      [&] { s.replace_plain(); });
}

void BM_advance_draft(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchStore s(count);
  const std::string family = "recording-" + std::to_string(1767225600000 + count / 2);
  const auto file = s.paths.recordings_dir() / (family + ".flac");
  std::ofstream(file) << std::string(4096, 'f');
  const DurationReader duration = [](const fs::path&) { return 1800.5f; };
  measure(
      state,
      [&] {
        advance_draft(*s.store, family, file.string(), std::nullopt, DraftStatus::Ready, duration);
      },
      [&] { s.replace_plain(); });
}

}  // namespace

BENCHMARK(BM_list_drafts)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_set_draft_notes)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_advance_draft)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
