/*
 * Checks how memory figures are read from a proc tree and turned into the perf snapshot, and how
 * the snapshot command answers. The memory tests write a small tree with known numbers, then pass
 * it through read_proc_memory, fill_memory and snapshot_json; one reads the real /proc instead.
 * The command tests go through a headless app whose invoke handler leads to a dispatcher, with a
 * call probe the test controls. The last two call take_perf_snapshot directly, once where the main
 * thread never runs its queue and once with a live loop.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop/dispatcher.hpp"
#include "perf_telemetry/commands.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "perf_telemetry/proc_memory.hpp"
#include "perf_telemetry/snapshot.hpp"
#include "shell/headless/headless_app.hpp"

namespace vantor::perf_telemetry {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> keys(const nlohmann::ordered_json& j) {
  std::vector<std::string> out;
  for (const auto& [k, v] : j.items()) out.push_back(k);
  return out;
}

// A proc tree: this process 100, a capture helper, two web processes of ours, one of another
// program, and a process that vanished between listing and reading.
class FakeProc {
 public:
  FakeProc() {
    // The pid and the test name make the path unique, so test processes running side by side do
    // not share a tree.
    root_ = fs::temp_directory_path() /
            ("vantor-proc-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A tree left by a run that ended early under the same pid would otherwise add stray
    // processes.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~FakeProc() { fs::remove_all(root_); }
  void file(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  void process(int pid, int ppid, const std::string& name, int rss_kib) {
    // Laid out as the kernel's status file, with VmRSS in kB; PPid is what ties a helper to its
    // parent.
    file(std::to_string(pid) + "/status", "Name:\t" + name + "\nUmask:\t0022\nState:\tS\nPPid:\t" +
                                              std::to_string(ppid) + "\nVmRSS:\t  " +
                                              std::to_string(rss_kib) + " kB\n");
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(ProcMemory, ReadsMachineSelfAndChildren) {
  FakeProc proc;
  // Swap in use is total minus free: 2097148 - 1048572 = 1048576 KiB, which becomes 1024 MB
  // further down.
  proc.file("meminfo",
            "MemTotal:       16303412 kB\nMemFree:  100 kB\nSwapTotal:       2097148 kB\n"
            "SwapFree:        1048572 kB\n");
  proc.process(100, 1, "vantor", 204800);
  proc.process(200, 100, "vantor-capture", 10240);
  // The kernel cuts process names to 15 characters, hence the clipped web process names here.
  proc.process(300, 100, "WebKitWebProces", 102400);
  proc.process(301, 100, "WebKitWebProces", 51200);
  proc.process(302, 100, "WebKitNetworkPr", 30000);
  // Same name as our web processes but with parent 1, and a size large enough to show up in any
  // sum that wrongly took it in.
  proc.process(400, 1, "WebKitWebProces", 999999);
  fs::create_directories(proc.root() / "500");  // ended meanwhile: no status
  // The real /proc also has entries that are not numbers, and the scan has to pass over them.
  fs::create_directories(proc.root() / "self");

  auto m = read_proc_memory(proc.root(), 100);
  EXPECT_EQ(m.total_kib, 16303412u);
  EXPECT_EQ(m.swap_used_kib, 1048576u);
  EXPECT_EQ(m.self_rss_kib, 204800u);
  EXPECT_EQ(m.capture_rss_kib, 10240u);

  PerfSnapshot s;
  fill_memory(s, m);
  // 16303412 KiB is about 15.5 GiB and lands in bucket 16; the other sizes are KiB divided by
  // 1024, so 204800 gives 200.
  EXPECT_EQ(s.ram_gb_bucket, 16u);
  EXPECT_EQ(s.app_mb, 200u);
  EXPECT_EQ(s.capture_mb, 10u);
  EXPECT_EQ(s.swap_mb, 1024u);
  EXPECT_EQ(s.pressure, "unknown");
  // Web view processes run beside the program, yet the snapshot keeps its seven keys.
  EXPECT_EQ(keys(snapshot_json(s)),
            (std::vector<std::string>{"ram_gb_bucket", "app_mb", "capture_mb", "pressure",
                                      "swap_mb", "webviews", "call_live"}));
}

TEST(ProcMemory, NothingReadableLeavesTheUnmeasuredValues) {
  FakeProc proc;
  PerfSnapshot s;
  // The tree is empty, so nothing is measured. A missing capture helper shows as null, while the
  // other sizes fall back to 0.
  fill_memory(s, read_proc_memory(proc.root(), 100));
  s.webviews = 2;
  EXPECT_EQ(snapshot_json(s).dump(),
            "{\"ram_gb_bucket\":0,\"app_mb\":0,\"capture_mb\":null,\"pressure\":\"unknown\","
            "\"swap_mb\":0,\"webviews\":2,\"call_live\":false}");
}

TEST(ProcMemory, ThisProcessIsMeasuredOnTheRealProc) {
  auto m = read_proc_memory("/proc", static_cast<int>(::getpid()));
  ASSERT_TRUE(m.total_kib);
  ASSERT_TRUE(m.self_rss_kib);
  EXPECT_GT(*m.self_rss_kib, 0u);
  // The test process has no capture helper as a child, so the value must be absent and not zero.
  EXPECT_FALSE(m.capture_rss_kib);
}

// Binds perf_snapshot to a dispatcher and routes the app's invokes to it, so a test calls the
// command as a window would. The probe counts its calls and returns call_live, which a test may
// change at any time before invoking.
class SnapshotCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the flags first, so that one set by an earlier test does not carry over.
    apply_perf_flags(std::nullopt);
    d.bind("perf_snapshot", [this](shell::CommandCall& c) {
      SnapshotSources src;
      src.call_active = [this] {
        ++call_scans;
        return call_live.load();
      };
      return perf_snapshot_command(c, src);
    });
    shell::Handlers h;
    h.invoke = [this](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
      return d.invoke(a, std::move(r), std::move(resp));
    };
    app.set_handlers(std::move(h));
    EXPECT_TRUE(app.build({}).ok());
    EXPECT_TRUE(app.create_window(shell::window_options("main")).ok());
  }
  shell::HeadlessApp app;
  desktop::Dispatcher d;
  std::atomic<int> call_scans{0};
  std::atomic<bool> call_live{false};
};

TEST_F(SnapshotCommandTest, FlagOffAnswersNullWithoutScanning) {
  auto a = app.invoke_wait("main", "perf_snapshot");
  ASSERT_FALSE(a.is_error());
  // Off is answered with a JSON null and not with an error; the zero count below shows that the
  // probe was not even called.
  EXPECT_TRUE(a.json.is_null());
  EXPECT_EQ(call_scans, 0);
}

TEST_F(SnapshotCommandTest, CountsWebviewWindowsAndFollowsTheCallProbe) {
  apply_perf_flags(FlagsMap{{"vantor-perf-telemetry", true}});
  ASSERT_TRUE(app.create_window(shell::window_options("widget")).ok());
  ASSERT_TRUE(app.create_window(shell::window_options("tray")).ok());
  // Three windows were made and one is destroyed before the snapshot, so the count must be 2.
  ASSERT_TRUE(app.get_window("tray")->destroy().ok());
  call_live = true;
  auto a = app.invoke_wait("main", "perf_snapshot");
  ASSERT_FALSE(a.is_error()) << a.error;
  EXPECT_EQ(a.json["webviews"], 2);
  EXPECT_EQ(a.json["call_live"], true);
  EXPECT_EQ(a.json["pressure"], "unknown");
  EXPECT_TRUE(a.json["capture_mb"].is_null());  // no helper runs under the test
  EXPECT_GT(a.json["app_mb"].get<uint32_t>(), 0u);
  EXPECT_EQ(a.json.size(), 7u);
  EXPECT_EQ(call_scans, 1);
}

TEST(SnapshotDeadline, AMainThreadThatNeverAnswersCostsTheDeadlines) {
  auto clock = std::make_shared<FakeClock>();
  // No loop and no pump: queued probes are never run.
  shell::HeadlessApp app({"vantor"}, AppPaths::at("/nonexistent/com.vantor.desktop"), clock);
  ASSERT_TRUE(app.create_window(shell::window_options("main")).ok());
  SnapshotSources src;
  src.call_active = [] { return false; };
  const auto start = clock->now();
  auto s = take_perf_snapshot(app, src);
  const auto waited = clock->now() - start;
  // The lower bound means two probes wait one after the other, each for its full deadline. The
  // fake clock lets that time pass without a real wait.
  EXPECT_GE(waited, 2 * kProbeDeadline);
  EXPECT_LT(waited, 2 * kProbeDeadline + std::chrono::milliseconds(100));
  // The window does exist; 0 is the value left when the count gets no answer.
  EXPECT_EQ(s.webviews, 0u);
}

TEST(SnapshotDeadline, ALiveLoopAnswersAtOnce) {
  // A real clock: a fake one would run through the deadline before the loop gets a turn.
  shell::HeadlessApp app({"vantor"}, AppPaths::at("/nonexistent/com.vantor.desktop"));
  app.start_loop_thread();
  std::promise<void> made;
  ASSERT_TRUE(app.run_on_main([&] {
    (void)app.create_window(shell::window_options("main"));
    made.set_value();
  }));
  // The window is made on the loop thread. Without this wait the snapshot could be taken before
  // the window exists.
  made.get_future().wait();
  SnapshotSources src;
  auto s = take_perf_snapshot(app, src);
  EXPECT_EQ(s.webviews, 1u);
  app.stop_loop_thread();
}

}  // namespace
}  // namespace vantor::perf_telemetry
