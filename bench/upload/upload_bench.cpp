// Upload throughput of the tus client beside two curl anchors against the same loopback server,
// measured in alternating rounds: curl sending the same 6 MiB PATCH requests over one connection
// (the fair floor) and curl sending one PATCH of the whole file. Prints each variant's median, the
// client's ratio to each anchor and the program's resident memory while it uploads.
//   bench_upload [megabytes=500] [rounds=3]
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "upload/tus_protocol.hpp"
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* const kCurlHeaders =
    "-H 'authorization: Bearer test-token' -H 'tus-resumable: 1.0.0' -H 'Expect:'";

// Creates an upload with curl and answers its path on the server, empty on failure.
std::string curl_create(const std::string& endpoint, uint64_t size) {
  std::string headers = run(std::string("curl -sS -D - -o /dev/null -X POST ") + kCurlHeaders +
                            " -H 'upload-length: " + std::to_string(size) + "' '" + endpoint + "'");
  auto at = headers.find("location: ");
  if (at == std::string::npos) return {};
  return headers.substr(at + 10, headers.find('\r', at) - at - 10);
}

// The file cut into chunk files of the client's size, and a curl config that PATCHes them in order
// over one connection, as the client does. The config names the upload it goes to last.
struct ChunkedCurl {
  fs::path config;
  std::vector<fs::path> chunks;

  bool prepare(const fs::path& file, const fs::path& dir) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> block(upload::kChunkBytes);
    for (size_t i = 0;; ++i) {
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      const auto got = static_cast<size_t>(in.gcount());
      if (got == 0) break;
      chunks.push_back(dir / ("chunk-" + std::to_string(i)));
      std::ofstream(chunks.back(), std::ios::binary)
          .write(block.data(), static_cast<std::streamsize>(got));
    }
    config = dir / "chunked.curl";
    return !chunks.empty();
  }

  // Writes the config for the upload at url; answers the status codes curl prints, one a line.
  std::string send(const std::string& url) const {
    std::ofstream out(config);
    uint64_t offset = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
      if (i > 0) out << "next\n";
      out << "url = \"" << url << "\"\nrequest = \"PATCH\"\nupload-file = \"" << chunks[i].string()
          << "\"\noutput = \"/dev/null\"\n"
          << "write-out = \"%{http_code}\\n\"\n"
          << "header = \"authorization: Bearer test-token\"\n"
          << "header = \"tus-resumable: 1.0.0\"\nheader = \"Expect:\"\n"
          << "header = \"content-type: application/offset+octet-stream\"\n"
          << "header = \"upload-offset: " << offset << "\"\n";
      offset += fs::file_size(chunks[i]);
    }
    out.close();
    return run("curl -sS -K '" + config.string() + "'");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const uint64_t mb = argc > 1 ? std::stoull(argv[1]) : 500;
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 3;
  const uint64_t size = mb * 1000 * 1000;
  char tmpl[] = "/tmp/vantor-upload-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  const fs::path file = dir / "recording-1767225000000.flac";
  write_test_file(file, size);
  fs::create_directories(dir / "store");
  fs::create_directories(dir / "chunks");
  ChunkedCurl chunked;
  if (!chunked.prepare(file, dir / "chunks")) {
    std::fprintf(stderr, "cannot cut the file into chunks\n");
    return 1;
  }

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
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  const std::string endpoint = origin + "/storage/v1/upload/resumable";
  // Each run's stored copy goes once the run is over, so the store holds one file at a time.
  const auto forget_uploads = [&] {
    for (const auto& e : fs::directory_iterator(dir / "store")) {
      const std::string name = e.path().filename().string();
      if (name.size() > 5 && name.ends_with(".json"))
        run("curl -sS -o /dev/null -X POST '" + origin + "/__ctl/forget/" +
            name.substr(0, name.size() - 5) + "'");
    }
  };

  std::string every_chunk_accepted;
  for (size_t i = 0; i < chunked.chunks.size(); ++i) every_chunk_accepted += "204\n";
  std::vector<double> ours_s, chunked_s, single_s;
  long rss_before = 0, rss_peak_max = 0;
  for (int round = 0; round < rounds; ++round) {
    // Ours: chunks of 6 MiB through libcurl, memory sampled every 5 ms.
    upload::UploadJob job{file, endpoint, "test-token", "audio", "bench.flac", "audio/flac"};
    upload::UploadEnv env;
    env.clock = real_clock();
    env.make_transport = [] { return upload::make_curl_transport(); };
    rss_before = rss_kib();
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
    ours_s.push_back(seconds_since(t0));
    done = true;
    sampler.join();
    rss_peak_max = std::max(rss_peak_max, rss_peak.load() - rss_before);
    if (!moved || *moved != size) {
      std::fprintf(stderr, "upload failed: %s\n", moved ? "short" : moved.code().c_str());
      return 1;
    }
    forget_uploads();

    // curl, the same PATCH requests over one connection.
    std::string location = curl_create(endpoint, size);
    if (location.empty()) {
      std::fprintf(stderr, "curl creation failed\n");
      return 1;
    }
    t0 = std::chrono::steady_clock::now();
    const std::string codes = chunked.send(origin + location);
    chunked_s.push_back(seconds_since(t0));
    if (codes != every_chunk_accepted) {
      std::fprintf(stderr, "chunked curl failed: %s\n", codes.c_str());
      return 1;
    }
    forget_uploads();

    // curl, one PATCH streaming the whole file.
    location = curl_create(endpoint, size);
    if (location.empty()) {
      std::fprintf(stderr, "curl creation failed\n");
      return 1;
    }
    t0 = std::chrono::steady_clock::now();
    const std::string status =
        run(std::string("curl -sS -o /dev/null -w '%{http_code}' -X PATCH -T '") + file.string() +
            "' " + kCurlHeaders +
            " -H 'upload-offset: 0' -H 'content-type: "
            "application/offset+octet-stream' '" +
            origin + location + "'");
    single_s.push_back(seconds_since(t0));
    if (status != "204") {
      std::fprintf(stderr, "single curl PATCH failed: %s\n", status.c_str());
      return 1;
    }
    forget_uploads();
    std::printf("round %d: vantor %.2f s, curl chunked %.2f s, curl single %.2f s\n", round + 1,
                ours_s.back(), chunked_s.back(), single_s.back());
    std::fflush(stdout);
  }

  const double mib = static_cast<double>(size) / (1024.0 * 1024.0);
  const double ours = median(ours_s), flo = median(chunked_s), one = median(single_s);
  std::printf("file                  %llu bytes, %zu chunks, %d rounds (medians)\n",
              static_cast<unsigned long long>(size), chunked.chunks.size(), rounds);
  std::printf("vantor tus client     %.2f s  %.1f MiB/s\n", ours, mib / ours);
  std::printf("curl chunked PATCHes  %.2f s  %.1f MiB/s\n", flo, mib / flo);
  std::printf("curl single PATCH     %.2f s  %.1f MiB/s\n", one, mib / one);
  std::printf("throughput ratio      %.2f vantor / curl chunked\n", flo / ours);
  std::printf("throughput ratio      %.2f vantor / curl single\n", one / ours);
  std::printf("resident memory       %ld KiB before, peak +%ld KiB during an upload\n", rss_before,
              rss_peak_max);

  server->child->kill(SIGTERM);
  while (auto ev = server->events->next())
    if (ev->kind == platform::ChildEvent::Kind::Terminated) break;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
