/*
 * Runs whole post-pass jobs in a headless program and checks what they leave behind: drafts,
 * files, capture lines, log messages and the in-flight count. Program holds the recordings folder
 * and the perf flags; a test calls postpass_task directly, or spawn_postpass when the job has to
 * overlap with a quit or a recovery scan. RunnerDeps replaces the call check and often the runner
 * itself. Gates holds spawned runners until the test releases them by path, so such a test waits
 * for the starts, acts, releases, and lets the pool go idle before it reads the final drafts.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "audio_fixtures.hpp"
#include "core/log.hpp"
#include "drafts/operations.hpp"
#include "postpass/durations.hpp"
#include "postpass_job/job.hpp"
#include "recording/capture_link.hpp"
#include "recording/exit_deferral.hpp"
#include "recovery/recovery_scan.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/program.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vantor;
using Strings = std::vector<std::string>;

// A headless program with its recordings folder, the perf flags under the test's control and
// the capture log in memory.
struct Program : vantor::testing::HeadlessProgram {
  // Read by the hook at each call, so a test can set a flag after construction; a name that is not
  // in the map counts as off.
  std::map<std::string, bool> flags;
  fs::path recordings = dir.path / "data" / "recordings";

  Program()
      : HeadlessProgram({.wiring = vantor::testing::Wiring::States,
                         .build = shell::AppConfig{},
                         .memory_log = true}) {
    recording::capture_link(*app).hooks.perf_flag = [this](std::string_view f) {
      auto it = flags.find(std::string(f));
      return it != flags.end() && it->second;
    };
    fs::create_directories(recordings);
  }
  // Jobs still on the pool can call the hook above, which reads flags through this; they have to
  // finish before the members are destroyed.
  ~Program() { app->pool().wait_idle(); }

  drafts::DraftsStore store() { return drafts::DraftsStore::for_app(*app); }

  // The draft as the capture listener leaves it when the post-pass starts.
  std::string processing_draft(const std::string& name, const recording::RecordingClient& c) {
    std::string raw = (recordings / name).string();
    auto s = store();
    drafts::begin_recording_draft(s, raw, c);
    auto family = name.substr(0, name.find('.'));
    drafts::advance_draft(s, family, raw, c, drafts::DraftStatus::Processing,
                          [](const fs::path& p) { return postpass::wav_duration_secs(p); });
    return raw;
  }

  // Directory order is unspecified, so the names are sorted to compare with a fixed list.
  Strings names() {
    Strings out;
    for (const auto& e : fs::directory_iterator(recordings)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  bool logged(const std::string& m) {
    auto all = logs->messages("vantor::capture");
    return std::find(all.begin(), all.end(), m) != all.end();
  }
};

// Thirty seconds of two people talking, with an echo of the far end on the microphone.
void write_session(const std::string& path) {
  const uint32_t rate = 48000;
  const size_t n = 30 * rate;
  auto far = fixtures::speech_like(n, rate, 0.4f, 31);
  auto near = fixtures::speech_like(n, rate, 0.4f, 32);
  // The echo is the far end 48000 * 15 / 1000 = 720 samples late, at 0.3 of its level; the far end
  // itself is written next to the mix, so the canceller has its reference.
  auto mic = fixtures::add(fixtures::add(near, fixtures::delayed(far, rate * 15 / 1000, 0.3f)),
                           fixtures::noise(n, 0.0005f, 33));
  fixtures::write_stereo16(path, rate, fixtures::to_i16(mic), fixtures::to_i16(far));
}

// Only the call check is replaced: a test that leaves run alone gets the default runner, the
// others put in their own.
postpass_job::RunnerDeps no_call_deps() {
  auto deps = postpass_job::default_runner_deps();
  deps.is_call_active = [](shell::App&) { return false; };
  return deps;
}

TEST(PostpassJob, DraftReadyOnTheFlacWithItsFlagsAndOnlyRawAndFlacStay) {
  Program p;
  p.flags["vantor-perf-postpass"] = true;
  recording::RecordingClient client{"c-9", "Dana", ""};
  const std::string raw = p.processing_draft("recording-1.wav", client);
  write_session(raw);
  // Leftovers of an earlier attempt and a neighbour family that must survive.
  fixtures::write_stereo16(p.recordings / "recording-1-aec3.wav", 48000, {1, 2}, {3, 4});
  // Begins with recording-1 as well, so a clean-up that matched on the bare prefix would delete
  // it.
  fixtures::write_stereo16(p.recordings / "recording-12.wav", 48000, {1, 2}, {3, 4});

  postpass_job::postpass_task(*p.app, {raw, client}, no_call_deps());

  const std::string flac = (p.recordings / "recording-1-aec3-16k.flac").string();
  auto drafts = p.store().snapshot();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].path, flac);
  EXPECT_EQ(drafts[0].status, drafts::DraftStatus::Ready);
  ASSERT_TRUE(drafts[0].quality_flags.has_value());
  EXPECT_EQ(*drafts[0].quality_flags, Strings{});
  EXPECT_EQ(drafts[0].client, client);
  EXPECT_GT(drafts[0].duration_s, 1.0f);

  EXPECT_EQ(p.names(), (Strings{"drafts.json", "drafts.json.lock", "recording-1-aec3-16k.flac",
                                "recording-1.wav", "recording-12.wav"}));
  auto lines = p.capture_lines();
  ASSERT_GE(lines.size(), 2u);
  // The stop line comes last, straight after the timing line, and names the file the draft now
  // points to.
  EXPECT_EQ(lines.back(), "STATUS stopped " + flac);
  EXPECT_EQ(lines[lines.size() - 2].rfind("STATUS post_pass_timing ", 0), 0u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "STATUS postpass_flac"), 1);
  EXPECT_TRUE(p.logged("capture_event status=ready family=recording-1"));
  EXPECT_EQ(postpass_job::postpass_in_flight(), 0u);
}

// A runner that throws, on the post-pass thread (flag on) or on the job's own (flag off).
class BrokenRunner : public ::testing::TestWithParam<bool> {};

// The exception must not leave the job: it becomes an error line, a draft that is Ready on the raw
// file with aec_failed, and a stop line naming that raw file. The result has to be the same on
// either thread.
TEST_P(BrokenRunner, EndsLikeABrokenOffThreadAndReleasesTheCounter) {
  Program p;
  p.flags["vantor-perf-postpass"] = GetParam();
  const std::string raw = p.processing_draft("recording-4.wav", {"c", "C", ""});
  fixtures::write_stereo16(raw, 48000, {1, 2, 3}, {4, 5, 6});
  // An intermediate file already in place when the pass fails; the final list shows that it is
  // removed and the raw file kept.
  fixtures::write_stereo16(p.recordings / "recording-4-aec3.wav", 48000, {1}, {2});
  auto deps = no_call_deps();
  deps.run = [](const std::string&, const postpass::PostpassOptions&,
                postpass::PostpassReporter&) -> postpass::PostpassResult {
    throw std::runtime_error("canceller broke");
  };

  postpass_job::postpass_task(*p.app, {raw, std::nullopt}, deps);

  auto drafts = p.store().snapshot();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].path, raw);
  EXPECT_EQ(drafts[0].status, drafts::DraftStatus::Ready);
  EXPECT_EQ(drafts[0].quality_flags, Strings{"aec_failed"});
  EXPECT_EQ(p.capture_lines(),
            (Strings{"ERROR aec3_panicked failover_raw", "STATUS stopped " + raw}));
  EXPECT_TRUE(p.logged("capture_event status=error code=aec3_panicked family=recording-4"));
  EXPECT_EQ(p.names(), (Strings{"drafts.json", "drafts.json.lock", "recording-4.wav"}));
  EXPECT_EQ(postpass_job::postpass_in_flight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OnThreadOrInline, BrokenRunner, ::testing::Bool());

TEST(PostpassJob, WithoutTheFlagNoCallIsAskedAndNothingIsCounted) {
  Program p;
  const std::string raw = (p.recordings / "recording-5.wav").string();
  // A header that claims ten minutes: long enough to wait if waiting were on.
  fixtures::WavSpec spec;
  // 600 s * 48000 frames * 4 bytes = 115,200,000 bytes in the header, though the file holds almost
  // no audio.
  spec.declared_data_bytes = 600u * 48000u * 4u;
  fixtures::write_wav(raw, spec, {0, 0});
  auto deps = no_call_deps();
  int asked = 0;
  // Starts at a value the runner would not report here, so the zero expected below also proves
  // that the runner was called.
  uint64_t counted = 99;
  deps.is_call_active = [&](shell::App&) { return ++asked, true; };
  deps.run = [&](const std::string& in, const postpass::PostpassOptions&,
                 postpass::PostpassReporter&) {
    counted = postpass_job::postpass_in_flight();
    return postpass::PostpassResult{1, 2, 3, 4, in, {}};
  };
  postpass_job::postpass_task(*p.app, {raw, std::nullopt}, deps);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(counted, 0u);
  // No deferral record of any outcome: without the flag there is no wait to report.
  for (const auto& m : p.logs->messages("vantor::capture"))
    EXPECT_NE(m.rfind("postpass_deferred", 0), 0u) << m;
  auto lines = p.capture_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "STATUS postpass_waiting_call"), 0);
  // The first four numbers of the runner's result come back in order.
  EXPECT_EQ(lines.front(), "STATUS post_pass_timing 1 2 3 4 0");
}

TEST(PostpassJob, ALongRecordingWaitsForTheCallToEnd) {
  Program p;
  p.flags["vantor-perf-postpass"] = true;
  const std::string raw = (p.recordings / "recording-3.wav").string();
  fixtures::WavSpec spec;
  spec.declared_data_bytes = 300u * 48000u * 4u;
  fixtures::write_wav(raw, spec, {0, 0});
  auto deps = no_call_deps();
  int asked = 0;
  uint64_t counted = 0;
  deps.is_call_active = [&](shell::App&) { return ++asked <= 3; };  // check and two polls
  deps.run = [&](const std::string& in, const postpass::PostpassOptions&,
                 postpass::PostpassReporter&) {
    counted = postpass_job::postpass_in_flight();
    return postpass::PostpassResult{0, 0, 0, 0, in, {}};
  };
  postpass_job::postpass_task(*p.app, {raw, std::nullopt}, deps);
  // One check and five polls: the first three answers are yes, then three misses in a row end the
  // wait. Five polls of 5 s give the 25 s in the log.
  EXPECT_EQ(asked, 6);
  EXPECT_EQ(counted, 1u);
  EXPECT_TRUE(p.logged("postpass_deferred outcome=CallEnded waited_s=25 family=recording-3"));
  EXPECT_EQ(p.capture_lines().front(), "STATUS postpass_waiting_call");
  EXPECT_EQ(postpass_job::postpass_in_flight(), 0u);
}

// Runners that hold until the test lets each one go.
struct Gates {
  std::mutex mu;
  std::condition_variable cv;
  int started = 0;
  std::set<std::string> open;
  void wait_started(int n) {
    std::unique_lock l(mu);
    cv.wait(l, [&] { return started >= n; });
  }
  // Works whether or not the runner is waiting yet: the path stays in open, and the runner checks
  // the set before it blocks.
  void release(const std::string& path) {
    std::lock_guard l(mu);
    open.insert(path);
    cv.notify_all();
  }
  postpass_job::RunnerDeps deps() {
    auto d = no_call_deps();
    // Keeps this, so the Gates object has to outlive every job started with these deps.
    d.run = [this](const std::string& in, const postpass::PostpassOptions&,
                   postpass::PostpassReporter&) {
      std::unique_lock l(mu);
      // Counted before the runner blocks, so wait_started(n) returns with n jobs in progress. The
      // wait below gives up mu, which lets other runners start and release get in.
      ++started;
      cv.notify_all();
      cv.wait(l, [&] { return open.count(in) > 0; });
      return postpass::PostpassResult{0, 0, 0, 0, in, {}};
    };
    return d;
  }
};

// The program's exit handling as far as post-passes go (its watchdog left out): a quit while a
// counted job runs is held back once, by setting the pending flag.
struct Exits {
  std::mutex mu;
  int deferrals = 0;
  std::vector<uint64_t> in_flight_at_exit;
  void on_run_event(shell::App& a, shell::RunEvent& ev) {
    std::lock_guard l(mu);
    if (ev.kind == shell::RunEvent::Kind::ExitRequested) {
      auto& flag = a.states().get<recording::PendingExitState>();
      // exchange returns the old value, so only a request that turns the flag from false to true
      // is held back and counted; one that finds it already set goes through. With nothing in
      // flight the flag is not touched.
      if (postpass_job::postpass_in_flight() > 0 && !flag.pending.exchange(true)) {
        ++deferrals;
        ev.prevent_exit();
      }
    }
    if (ev.kind == shell::RunEvent::Kind::Exit)
      in_flight_at_exit.push_back(postpass_job::postpass_in_flight());
  }
  int deferred() {
    std::lock_guard l(mu);
    return deferrals;
  }
  size_t count() {
    std::lock_guard l(mu);
    return in_flight_at_exit.size();
  }
};

class PendingQuit : public ::testing::TestWithParam<int> {};

// Each round of the release loop is one hold. With two jobs, the first request is held; when job 1
// ends, the exit is asked for again and held for job 2; when that ends, the exit goes through,
// making two deferrals and one Exit.
TEST_P(PendingQuit, ExactlyOneExitOnceTheLastCountedJobIsDone) {
  const int jobs = GetParam();
  Program p;
  p.flags["vantor-perf-postpass"] = true;
  Exits exits;
  p.app->start_loop_thread([&](shell::App& a, shell::RunEvent& ev) { exits.on_run_event(a, ev); });
  Gates gates;
  Strings raws;
  for (int i = 0; i < jobs; ++i) {
    raws.push_back((p.recordings / ("recording-" + std::to_string(i + 1) + ".wav")).string());
    fixtures::write_stereo16(raws.back(), 48000, {1, 2}, {3, 4});
    postpass_job::spawn_postpass(*p.app, {raws.back(), std::nullopt}, gates.deps());
  }
  gates.wait_started(jobs);
  ASSERT_EQ(postpass_job::postpass_in_flight(), uint64_t(jobs));

  p.app->request_exit(0);
  for (int i = 0; i < jobs; ++i) {
    // Held back, and held back again by the jobs still running after each earlier one ends.
    while (exits.deferred() < i + 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A missing state counts as false here and as true in the check after the exit, so it fails
    // both.
    EXPECT_TRUE(recording::pending_exit_flag(*p.app).value_or(false));
    EXPECT_EQ(exits.count(), 0u);
    gates.release(raws[i]);
  }
  while (!p.app->quit_code()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  p.app->pool().wait_idle();
  p.app->stop_loop_thread();
  EXPECT_EQ(*p.app->quit_code(), 0);
  EXPECT_EQ(exits.deferred(), jobs);
  ASSERT_EQ(exits.count(), 1u);
  EXPECT_EQ(exits.in_flight_at_exit[0], 0u);
  EXPECT_FALSE(recording::pending_exit_flag(*p.app).value_or(true));
  auto list = p.store().snapshot();
  // No draft was made in advance, so each job has added its own.
  EXPECT_EQ(list.size(), size_t(jobs));
  for (const auto& d : list) EXPECT_EQ(d.status, drafts::DraftStatus::Ready);
}

INSTANTIATE_TEST_SUITE_P(OneOrTwoJobs, PendingQuit, ::testing::Values(1, 2));

// A quit held back for two counted jobs is held again for the second when the first ends; the
// watchdog armed by the first hold must not end the program under the second.
TEST(PendingQuit, TheFirstHoldsWatchdogDoesNotCutTheSecondHold) {
  Program p;
  p.flags["vantor-perf-postpass"] = true;
  // Sleeps on the fake clock now block until the test advances it, which puts the expiry of each
  // watchdog under the test's control.
  p.clock->set_blocking_sleep(true);
  std::mutex mu;
  std::vector<uint64_t> in_flight_at_exit;
  p.app->start_loop_thread([&](shell::App& a, shell::RunEvent& ev) {
    recording::on_run_event(a, ev);
    if (ev.kind != shell::RunEvent::Kind::Exit) return;
    std::lock_guard l(mu);
    in_flight_at_exit.push_back(postpass_job::postpass_in_flight());
  });
  Gates gates;
  Strings raws;
  for (int i = 0; i < 2; ++i) {
    raws.push_back((p.recordings / ("recording-" + std::to_string(i + 1) + ".wav")).string());
    fixtures::write_stereo16(raws.back(), 48000, {1, 2}, {3, 4});
    postpass_job::spawn_postpass(*p.app, {raws.back(), std::nullopt}, gates.deps());
  }
  gates.wait_started(2);

  p.app->request_exit(0);
  p.clock->wait_for_sleep_count(1);  // the first hold's watchdog
  p.clock->advance(std::chrono::seconds(1));
  gates.release(raws[0]);
  p.clock->wait_for_sleep_count(2);  // held again, with a watchdog of its own
  // With W as the watchdog time, the first is due at W and the second, started at 1 s, at W + 1 s.
  // The clock now reaches 1 + (W - 1) = W, so the first has expired and the second has 1 s left.
  p.clock->advance(recording::kPostpassExitWatchdog - std::chrono::seconds(1));
  p.clock->wait_for_sleeping(1);  // the first watchdog's time is up; the second sleeps on
  for (int i = 0; i < 200 && !p.app->quit_code(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(p.app->quit_code()) << "the second job was cut";

  gates.release(raws[1]);
  while (!p.app->quit_code()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The test advances the clock no further, so a sleep still blocked on it would have nothing to
  // wake it.
  p.clock->set_blocking_sleep(false);
  p.app->pool().wait_idle();
  p.app->stop_loop_thread();
  std::lock_guard l(mu);
  ASSERT_FALSE(in_flight_at_exit.empty());
  EXPECT_EQ(in_flight_at_exit.front(), 0u);
  for (const auto& d : p.store().snapshot()) EXPECT_EQ(d.status, drafts::DraftStatus::Ready);
}

// Start-up recovery runs beside the session's first recordings: a post-pass of this process
// that is still running is live work, not an interrupted one to clean up and run again.
TEST(PostpassJob, RecoveryLeavesAPostpassOfThisSessionAlone) {
  Program p;
  p.flags["vantor-perf-postpass"] = true;
  std::mutex mu;
  Strings reruns;
  // Records the path instead of starting a job, so the scan's choice can be read from reruns.
  recording::capture_link(*p.app).hooks.spawn_postpass = [&](shell::App&, const std::string& path,
                                                             const recording::OptClient&) {
    std::lock_guard l(mu);
    reruns.push_back(path);
  };
  const std::string earlier = p.processing_draft("recording-2.wav", {"c", "C", ""});
  fixtures::write_stereo16(earlier, 48000, {1, 2}, {3, 4});
  const std::string live = p.processing_draft("recording-3.wav", {"c", "C", ""});
  fixtures::write_stereo16(live, 48000, {1, 2}, {3, 4});
  Gates gates;
  postpass_job::spawn_postpass(*p.app, {live, std::nullopt}, gates.deps());
  gates.wait_started(1);
  // The intermediate file of the running job. A clean-up that took the job for an interrupted one
  // would delete it.
  const fs::path partial = p.recordings / "recording-3-aec3.wav";
  fixtures::write_stereo16(partial.string(), 48000, {1, 2}, {3, 4});

  recovery::run_recovery_scan(*p.app);
  {
    std::lock_guard l(mu);
    EXPECT_EQ(reruns, Strings{earlier}) << "only the earlier run's post-pass is re-run";
  }
  EXPECT_TRUE(fs::exists(partial));
  for (const auto& d : p.store().snapshot()) {
    if (d.path != live) continue;
    EXPECT_EQ(d.status, drafts::DraftStatus::Processing);
    EXPECT_EQ(d.recovery_attempts, 0u);
  }
  // The runner waits for this release, so wait_idle would never return if it came first.
  gates.release(live);
  p.app->pool().wait_idle();
  for (const auto& d : p.store().snapshot()) {
    if (d.path == live) {
      EXPECT_EQ(d.status, drafts::DraftStatus::Ready);
    }
  }
}

}  // namespace
