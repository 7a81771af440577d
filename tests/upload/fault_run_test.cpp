// One upload through a storm of random faults from the proxy in front of the real tus server:
// cut connections, stalls (hangs, then a drop) and 5xx answers. Each failed
// call is followed by the next, as the pages retry, until the object is complete. The faults come
// from a seed that is printed (VANTOR_CRASH_SEED repeats a run); the short run is 20 MiB with 15
// faults, VANTOR_SOAK=N runs N long ones of 200 MiB with 100 faults each.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "fixture.hpp"
#include "tus_server.hpp"
#include "upload/curl_transport.hpp"
#include "upload/tus_protocol.hpp"

using namespace vantor;
using namespace vantor::upload;
using namespace vantor::upload::testing;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;
// Short enough that a stall beyond it costs little, long enough for a 6 MiB chunk on loopback.
constexpr std::chrono::milliseconds kTimeout{2000};

uint64_t seed_of_run() {
  if (const char* s = std::getenv("VANTOR_CRASH_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// The rules the proxy takes in order, one per fault. Each one fails the request it meets (a stall
// hangs, some beyond the request time-out, then drops the connection), so the upload cannot end
// before every PATCH fault has fired; the HEAD faults, at most one in ten, meet the HEADs that
// follow the failures.
Json random_faults(std::mt19937_64& rng, int count) {
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<uint64_t> cut_at(1, kChunkBytes - 1);
  std::uniform_int_distribution<int> stall_ms(500, 2 * kTimeout.count());
  std::uniform_int_distribution<int> server_error(0, 3);
  std::bernoulli_distribution on_head(0.5);
  Json rules = Json::array();
  for (int i = 0; i < count; ++i) {
    const int status = std::array<int, 4>{500, 502, 503, 504}[server_error(rng)];
    if (i % 10 == 9 && on_head(rng)) {
      rules.push_back({{"method", "HEAD"}, {"action", "status"}, {"status", status}});
      continue;
    }
    switch (kind(rng)) {
      case 0:
        rules.push_back({{"method", "PATCH"}, {"action", "cut"}, {"after", cut_at(rng)}});
        break;
      case 1:
        rules.push_back({{"method", "PATCH"},
                         {"action", "stall"},
                         {"after", cut_at(rng)},
                         {"ms", stall_ms(rng)}});
        break;
      default:
        rules.push_back({{"method", "PATCH"}, {"action", "status"}, {"status", status}});
    }
  }
  return rules;
}

bool files_identical(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary);
  std::ifstream y(b, std::ios::binary);
  if (!x || !y) return false;
  std::string bx(kMiB, '\0');
  std::string by(kMiB, '\0');
  for (;;) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount()) return false;
    if (x.gcount() == 0) return true;
    if (bx.compare(0, x.gcount(), by, 0, y.gcount()) != 0) return false;
  }
}

struct FaultRun {
  uint64_t size;
  int faults;
};

void run_through_faults(uint64_t seed, FaultRun run) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  UploadFixture f;
  TusServer server(f.dir.path / "tus-store");
  ASSERT_TRUE(server.running()) << server.error();
  f.make_transport = [] { return make_curl_transport(kTimeout); };
  f.recording(pattern_bytes(run.size, static_cast<uint32_t>(seed)));
  server.faults(random_faults(rng, run.faults));

  Json a = f.args();
  a["endpoint"] = server.endpoint();
  a["token"] = "test-token";
  // Every failed call is followed by the next; the bound only ends a run that makes no progress.
  const int max_calls = 2 * run.faults + 10;
  std::map<std::string, int> failures;
  std::string last;
  int calls = 0;
  while (calls < max_calls) {
    ++calls;
    last = f.upload(a);
    if (last.rfind("ok:", 0) == 0) break;
    ++failures[last];
  }
  ASSERT_EQ(last.substr(0, 3), "ok:") << "after " << calls << " calls";

  // One upload, resumed throughout (never begun again), holding exactly the draft's bytes.
  auto uploads = server.uploads();
  ASSERT_EQ(uploads.size(), 1u) << uploads.dump();
  EXPECT_EQ(uploads[0]["offset"], run.size);
  const bool identical = files_identical(uploads[0]["file"].get<std::string>(), f.audio());
  EXPECT_TRUE(identical);
  int fired = 0;
  for (const auto& e : server.log()) fired += e["fault"].is_null() ? 0 : 1;
  EXPECT_EQ(fired, run.faults);
  std::cout << "upload fault run seed " << seed << " (VANTOR_CRASH_SEED): " << run.size
            << " bytes, faults fired " << fired << " of " << run.faults << ", calls " << calls;
  for (const auto& [code, n] : failures) std::cout << ", " << code << " x" << n;
  std::cout << (identical ? ", object identical" : ", object DIFFERS") << std::endl;
}

TEST(UploadFaultRun, AnUploadThroughRandomCutsStallsAndServerErrorsEndsIdentical) {
  const uint64_t seed = seed_of_run();
  if (const char* soak = std::getenv("VANTOR_SOAK")) {
    // Each long run prints its own seed, which repeats it with VANTOR_SOAK=1.
    for (int i = 0; i < std::max(1, std::atoi(soak)); ++i)
      run_through_faults(seed + static_cast<uint64_t>(i), {.size = 200 * kMiB, .faults = 100});
    return;
  }
  run_through_faults(seed, {.size = 20 * kMiB, .faults = 15});
}

}  // namespace
