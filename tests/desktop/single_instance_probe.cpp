// Test helper: joins the single instance in $PROBE_DIR. The primary prints every message it
// gets ("cwd|arg|arg...") and exits after the count given as argv[1]; a secondary exits 0 once
// its message was taken, or 3 on failure.
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/single_instance.hpp"

using namespace vantor::platform;

int main(int argc, char** argv) {
  const char* dir = std::getenv("PROBE_DIR");
  if (!dir || argc < 2) return 64;
  int expect = std::atoi(argv[1]);
  uid_t allowed = ::geteuid();
  if (const char* a = std::getenv("PROBE_ALLOWED_UID")) allowed = static_cast<uid_t>(std::atoi(a));
  std::mutex mu;
  std::condition_variable cv;
  int got = 0;
  InstanceMessage mine{"/probe", std::vector<std::string>(argv, argv + argc)};
  auto si = SingleInstance::acquire(
      dir, mine,
      [&](InstanceMessage m) {
        std::string line = m.cwd;
        for (const auto& a : m.args) line += "|" + a;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        std::lock_guard lock(mu);
        ++got;
        cv.notify_all();
      },
      allowed);
  if (!si) {
    std::fprintf(stderr, "%s\n", si.code().c_str());
    return 3;
  }
  if ((*si)->role() == SingleInstance::Role::Secondary) return 0;
  std::printf("primary\n");
  std::fflush(stdout);
  std::unique_lock lock(mu);
  cv.wait_for(lock, std::chrono::seconds(20), [&] { return got >= expect; });
  std::printf("refused=%llu\n", static_cast<unsigned long long>((*si)->refused_peers()));
  return got >= expect ? 0 : 4;
}
