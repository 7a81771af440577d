// Latency of the draft operations the front end calls most, against stores of growing size.
// Every operation reads and rewrites the whole file, so the figures grow with the list.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "drafts/draft_json.hpp"
#include "drafts/operations.hpp"
#include "drafts/store.hpp"

using namespace vantor;
using namespace vantor::drafts;
namespace fs = std::filesystem;

namespace {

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
    std::ofstream(paths.recordings_dir() / "drafts.json") << write_drafts(drafts);
  }
  ~BenchStore() { fs::remove_all(root); }
};

void BM_list_drafts(benchmark::State& state) {
  BenchStore s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto bytes = write_drafts(s.store->snapshot());
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_set_draft_notes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchStore s(count);
  const std::string id = "draft-1767225600000-" + std::to_string(count / 2);
  for (auto _ : state) {
    auto st = set_notes(*s.store, id, {"edited note"});
    if (!st) state.SkipWithError(st.code().c_str());
  }
}

void BM_advance_draft(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchStore s(count);
  const std::string family = "recording-" + std::to_string(1767225600000 + count / 2);
  const auto file = s.paths.recordings_dir() / (family + ".flac");
  std::ofstream(file) << std::string(4096, 'f');
  const DurationReader duration = [](const fs::path&) { return 1800.5f; };
  for (auto _ : state)
    advance_draft(*s.store, family, file.string(), std::nullopt, DraftStatus::Ready, duration);
}

}  // namespace

BENCHMARK(BM_list_drafts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_set_draft_notes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_advance_draft)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
