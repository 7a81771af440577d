// Upload throughput of the tus client beside the curl command PATCHing the same bytes to the
// same loopback server, and the program's resident memory while it uploads.
//   bench_upload [megabytes=500]
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/clock.hpp"
#include "platform/child_process.hpp"
#include "support/process_memory.hpp"
#include "upload/curl_transport.hpp"
#include "upload/tus_upload.hpp"

namespace fs = std::filesystem;
using namespace vantor;
using vantor::bench::rss_kib;

namespace {

void write_test_file(const fs::path& p, uint64_t bytes) {
  std::ofstream out(p, std::ios::binary);
  std::vector<char> block(1 << 20);
  uint32_t x = 1;
  for (auto& c : block) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  for (uint64_t done = 0; done < bytes; done += block.size())
    out.write(block.data(),
              static_cast<std::streamsize>(std::min<uint64_t>(block.size(), bytes - done)));
}

// Runs a shell command and answers its standard output.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t mb = argc > 1 ? std::stoull(argv[1]) : 500;
  const uint64_t size = mb * 1000 * 1000;
  char tmpl[] = "/tmp/vantor-upload-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  const fs::path file = dir / "recording-1767225000000.flac";
  write_test_file(file, size);
  fs::create_directories(dir / "store");

  platform::Spawner spawner;
  auto server = spawner.spawn(
      "/usr/bin/node",
      {std::string(VANTOR_SOURCE_DIR) + "/tests/support/tus_server.mjs",
       std::string(VANTOR_SOURCE_DIR) + "/web/node_modules", (dir / "store").string(), "relative"});
  if (!server) {
    std::fprintf(stderr, "cannot start node: %s\n", server.code().c_str());
    return 1;
  }
  int port = 0;
  while (auto ev = server->events->next()) {
    if (ev->kind != platform::ChildEvent::Kind::Stdout) continue;
    auto j = nlohmann::json::parse(ev->line, nullptr, false);
    if (j.is_object() && j.contains("port")) {
      port = j["port"].get<int>();
      break;
    }
  }
  if (port == 0) {
    std::fprintf(stderr, "the tus server did not start\n");
    return 1;
  }
  const std::string endpoint =
      "http://127.0.0.1:" + std::to_string(port) + "/storage/v1/upload/resumable";

  // Ours: chunks of 6 MiB through libcurl, memory sampled every 5 ms.
  upload::UploadJob job{file, endpoint, "test-token", "audio", "bench.flac", "audio/flac"};
  upload::UploadEnv env;
  env.clock = real_clock();
  env.make_transport = [] { return upload::make_curl_transport(); };
  const long rss_before = rss_kib();
  std::atomic<bool> done{false};
  std::atomic<long> rss_peak{rss_before};
  std::thread sampler([&] {
    while (!done) {
      long now = rss_kib();
      if (now > rss_peak) rss_peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  auto t0 = std::chrono::steady_clock::now();
  auto moved = upload::upload_file_tus(job, env);
  const double ours = seconds_since(t0);
  done = true;
  sampler.join();
  if (!moved) {
    std::fprintf(stderr, "upload failed: %s\n", moved.code().c_str());
    return 1;
  }

  // curl: one creation, then one PATCH streaming the whole file.
  const std::string auth = "-H 'authorization: Bearer test-token' -H 'tus-resumable: 1.0.0'";
  std::string headers = run("curl -sS -D - -o /dev/null -X POST " + auth +
                            " -H 'upload-length: " + std::to_string(size) + "' '" + endpoint + "'");
  auto at = headers.find("location: ");
  if (at == std::string::npos) {
    std::fprintf(stderr, "curl creation failed\n");
    return 1;
  }
  std::string location = headers.substr(at + 10, headers.find('\r', at) - at - 10);
  t0 = std::chrono::steady_clock::now();
  std::string status =
      run("curl -sS -o /dev/null -w '%{http_code}' -X PATCH -T '" + file.string() + "' " + auth +
          " -H 'upload-offset: 0' -H 'content-type: "
          "application/offset+octet-stream' 'http://127.0.0.1:" +
          std::to_string(port) + location + "'");
  const double theirs = seconds_since(t0);

  const double mib = static_cast<double>(size) / (1024.0 * 1024.0);
  std::printf("file                 %llu bytes\n", static_cast<unsigned long long>(size));
  std::printf("vantor tus client    %.2f s  %.1f MiB/s\n", ours, mib / ours);
  std::printf("curl single PATCH    %.2f s  %.1f MiB/s  (status %s)\n", theirs, mib / theirs,
              status.c_str());
  std::printf("throughput ratio     %.2f (vantor / curl)\n", theirs / ours);
  std::printf("resident memory      %ld KiB before, %ld KiB peak during the upload (+%ld KiB)\n",
              rss_before, rss_peak.load(), rss_peak.load() - rss_before);

  server->child->kill(SIGTERM);
  while (auto ev = server->events->next())
    if (ev->kind == platform::ChildEvent::Kind::Terminated) break;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
