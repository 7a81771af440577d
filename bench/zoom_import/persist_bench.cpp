// Throughput of persisting an imported file through the program's commands, in the 8 MiB slices the
// page sends: begin, one raw-body chunk command per slice, finish; the program's resident memory
// after.
//   bench_persist_import [megabytes=300]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/process_memory.hpp"
#include "tests/support/program.hpp"

using namespace vantor;
using vantor::bench::rss_kib;

namespace {

// The size argument counts decimal megabytes while a slice is binary: 300 MB is 300,000,000 bytes,
// which makes 35 full slices of 8,388,608 bytes and a last one of 6,398,720.
constexpr size_t kSlice = 8 * 1024 * 1024;

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number parses as 0, and then finish follows begin with no chunk between
  // them.
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300;
  const size_t total = megabytes * 1000 * 1000;
  testing::HeadlessProgram program(
      {.clock = std::make_shared<RealClock>(), .wiring = testing::Wiring::Assembled});
  shell::Bytes slice(kSlice);
  // The cast keeps the low byte, so the pattern repeats every 256 bytes.
  for (size_t i = 0; i < slice.size(); ++i) slice[i] = static_cast<uint8_t>(i * 31 + 7);

  auto begin = program.call("persist_imported_audio_begin", {{"ext", "mp3"}});
  if (begin.is_error()) {
    std::fprintf(stderr, "begin failed: %s\n", begin.error.c_str());
    return 1;
  }
  const std::string handle = begin.json.get<std::string>();
  // The clock starts after begin has answered, so the figure covers the chunk commands and finish
  // but not the opening of the import.
  const auto started = std::chrono::steady_clock::now();
  for (size_t sent = 0; sent < total; sent += kSlice) {
    // Each command takes its body by move, so every round copies a fresh one from the pattern;
    // that copy is part of the measured time.
    shell::Bytes body(slice.begin(),
                      slice.begin() + static_cast<long>(std::min(kSlice, total - sent)));
    // The body is raw audio bytes, so the handle travels in a header.
    auto a = program.app->invoke_wait("main", "persist_imported_audio_chunk", std::move(body),
                                      {{"x-handle", handle}});
    if (a.is_error()) {
      std::fprintf(stderr, "chunk failed: %s\n", a.error.c_str());
      return 1;
    }
  }
  auto finish = program.call("persist_imported_audio_finish",
                             {{"handle", handle},
                              {"sessionId", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                              {"therapistId", "bench"},
                              {"client", {{"id", "c"}, {"label", ""}, {"avatar", ""}}}});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (finish.is_error()) {
    std::fprintf(stderr, "finish failed: %s\n", finish.error.c_str());
    return 1;
  }
  // Adding kSlice - 1 before dividing rounds up, so a partial last slice is counted.
  std::printf("persisted %zu MB in %zu slices: %.2f s, %.1f MB/s, resident %ld KiB\n", megabytes,
              (total + kSlice - 1) / kSlice, seconds, static_cast<double>(total) / 1e6 / seconds,
              rss_kib());
  program.app->pool().wait_idle();
  return 0;
}
