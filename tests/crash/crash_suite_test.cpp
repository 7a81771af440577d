// The program killed at random moments: each run is its own process (the program with its real
// helper on the helper's scripted audio system, one fresh home per case), killed with SIGKILL,
// then started again on the same home. Drafts go on to a real tus server on loopback, behind the
// proxy that can slow the transfer. The moments come from a seed that is printed;
// VANTOR_CRASH_SEED repeats a run and VANTOR_SOAK=N runs N moments per case.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "audio_fixtures.hpp"
#include "desktop/setup.hpp"
#include "drafts/draft_json.hpp"
#include "drafts/store.hpp"
#include "dsp/samples.hpp"
#include "postpass_job/job.hpp"
#include "tests/support/crash_moments.hpp"
#include "tests/support/processes.hpp"
#include "tests/support/program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/upload/tus_server.hpp"
#include "wav/output_file.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using shell::Json;
using upload::testing::TusServer;
using namespace std::chrono_literals;

// Temporary tracks are mono 16-bit at the output rate; what the helper buffers before writing
// is at most one file buffer of them.
constexpr double kTrackBytesPerSecond = capture::kOutputRate * 2;
constexpr double kFlushSeconds =
    static_cast<double>(capture::kFileBufferBytes) / kTrackBytesPerSecond;
// Scheduling between the helper writing and the kill landing.
constexpr double kSlackSeconds = 0.25;

constexpr const char* kScript =
    "mic format=f32 channels=2 rate=48000 source=sine:440:0.5\n"
    "system format=s16 channels=2 rate=48000 source=sine:1000:0.25\n";

// The program on `home`, its helper scripted by the file beside it.
std::unique_ptr<testing::HeadlessProgram> program_on(const fs::path& home, testing::Wiring wiring) {
  setenv("VANTOR_CAPTURE_SCRIPT", (home / "script.txt").c_str(), 1);
  // Each case is its own instance: programs of other cases may be running beside it.
  setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  return std::make_unique<testing::HeadlessProgram>(testing::ProgramOptions{
      .paths = [home](const fs::path&) { return AppPaths::at(home / "data"); },
      .clock = std::make_shared<RealClock>(),
      .wiring = wiring,
      .build = testing::with_sidecar(VANTOR_CAPTURE_SCRIPTED_BINARY),
      .memory_log = true});
}

// Runs `body` in a process of its own, which ends when the body returns.
pid_t in_child(const std::function<int()>& body) {
  std::cout.flush();
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid;
}

// The exit code of a child, or -1 when it did not end by itself within the time.
int wait_exit(pid_t pid, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// The recording: its process starts it and notes its path once the helper records. It stops
// the recording `stop_after` later, or once the file "stop" appears, and notes "stopped"; the
// helper's own stopped line is noted as "finished".
int record_until_killed(const fs::path& home, const Json& start,
                        std::optional<std::chrono::milliseconds> stop_after = std::nullopt) {
  auto p = program_on(home, testing::Wiring::StatesAndCommands);
  if (p->call("set_perf_flags", Json{{"flags", {{"vantor-perf-postpass", true}}}}).is_error())
    return 1;
  // Its own scratch folder outlives the kill: the test removes it.
  testing::write_file(home / "scratch", p->dir.path.string());
  auto started = p->call("start_recording", start);
  if (started.is_error()) {
    testing::write_file(home / "failed", started.error);
    return 1;
  }
  std::optional<Clock::time_point> recording_since;
  for (;;) {
    p->app->pump();
    for (const auto& line : p->capture_lines()) {
      if (line.rfind("STATUS recording", 0) == 0 && !fs::exists(home / "recording")) {
        testing::write_file(home / "recording.tmp", started.json.get<std::string>());
        fs::rename(home / "recording.tmp", home / "recording");
        recording_since = Clock::now();
      }
      if (line.rfind("STATUS stopped", 0) == 0) testing::write_file(home / "finished", "");
    }
    const bool due = fs::exists(home / "stop") || (stop_after && recording_since &&
                                                   Clock::now() > *recording_since + *stop_after);
    if (due && recording_since && !fs::exists(home / "stopped")) {
      if (p->call("stop_recording").is_error()) return 1;
      testing::write_file(home / "stopped", "");
    }
    std::this_thread::sleep_for(10ms);
  }
}

// The drafts as the program left them on disk.
Json drafts_on_disk(const fs::path& home) {
  auto j =
      Json::parse(testing::read_file(home / "data" / "recordings" / "drafts.json"), nullptr, false);
  return j.is_array() ? j : Json::array();
}

bool all_ready(const fs::path& home) {
  const auto list = drafts_on_disk(home);
  for (const auto& d : list)
    if (d.value("status", "") != "ready") return false;
  return !list.empty();
}

// The next start: the whole start-up, until its background work is done and every draft is
// ready (a post-pass runs on its own thread).
int start_again(const fs::path& home) {
  auto p = program_on(home, testing::Wiring::Assembled);
  // The steps the program's loop runs once it is up, recovery among them.
  if (!desktop::setup_app(*p->app).ok()) return 2;
  p->drain();
  const auto end = Clock::now() + 60s;
  while (!(all_ready(home) && postpass_job::postpass_in_flight() == 0) && Clock::now() < end) {
    p->app->pump();
    std::this_thread::sleep_for(20ms);
  }
  // What the start found and left, for a failure's message.
  std::string seen =
      "left " + std::to_string(std::chrono::duration<double>(end - Clock::now()).count()) + " s;";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(home / "data" / "recordings", ec))
    seen += " " + e.path().filename().string();
  for (const auto& r : p->logs->records()) seen += "\n" + r.message;
  testing::write_file(home / "restart.log", seen);
  // The process ends here with its detached loops still running: only its scratch folder goes.
  testing::remove_tree(p->dir.path);
  (void)p.release();
  return 0;
}

// The pages' part once a draft is ready: upload it through the kept URL store, then mark it
// uploaded. The answer (or error code) is left in "upload-answer".
int upload_draft(const fs::path& home, const std::string& path, const std::string& endpoint,
                 const std::string& object) {
  auto p = program_on(home, testing::Wiring::StatesAndCommands);
  testing::write_file(home / "scratch", p->dir.path.string());
  auto sent = p->call("upload_recording", Json{{"path", path},
                                               {"endpoint", endpoint},
                                               {"token", "test-token"},
                                               {"bucket", "audio"},
                                               {"object", object},
                                               {"contentType", "application/octet-stream"}});
  testing::write_file(home / "upload-answer", sent.is_error() ? sent.error : sent.json.dump());
  std::string said;
  for (const auto& m : p->logs->messages(log::kUpload)) said += m + "\n";
  testing::write_file(home / "upload.log", said);
  int code = sent.is_error() ? 3 : 0;
  if (code == 0 && p->call("mark_draft_uploaded", Json{{"path", path}}).is_error()) code = 4;
  testing::remove_tree(p->dir.path);
  (void)p.release();
  return code;
}

// The server's upload of `object`, or null.
Json upload_of(TusServer& server, const std::string& object) {
  for (const auto& u : server.uploads())
    if (u["metadata"].value("objectName", "") == object) return u;
  return Json();
}

// Uploads the one draft on `home` in a process of its own and checks that it ends uploaded with
// the server holding exactly its file.
void expect_uploaded_identical(TusServer& server, const fs::path& home, const std::string& object) {
  const auto before = drafts_on_disk(home);
  ASSERT_EQ(before.size(), 1u) << before.dump();
  const std::string path = before[0].value("path", "");
  ASSERT_EQ(wait_exit(in_child([&] { return upload_draft(home, path, server.endpoint(), object); }),
                      std::chrono::seconds(60)),
            0)
      << testing::read_file(home / "upload-answer");
  const Json stored = upload_of(server, object);
  ASSERT_TRUE(stored.is_object()) << server.uploads().dump();
  EXPECT_EQ(stored["offset"], stored["size"]);
  EXPECT_EQ(testing::read_file(stored["file"].get<std::string>()), testing::read_file(path));
  const auto after = drafts_on_disk(home);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(after[0]["uploaded_at_ms"].is_number()) << after.dump();
}

struct Figures {
  int cases = 0;
  int survived = 0;
  double seconds_lost_beyond_flush = 0;
};

TEST(CrashSuite, KilledWhileRecordingTheNextStartRecoversBothChannels) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> moment(3.0, 20.0);
  Figures figures;
  testing::TempDir store;
  TusServer server(store.path);
  ASSERT_TRUE(server.running()) << server.error();

  for (int run = 0; run < testing::crash_moments(2); ++run) {
    const double kill_after = moment(rng);
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " kill at " +
                 std::to_string(kill_after) + " s");
    testing::TempDir home;
    testing::write_file(home.path / "script.txt", kScript);
    ++figures.cases;

    const auto forked = Clock::now();
    pid_t program = in_child([&] { return record_until_killed(home.path, Json{{"mode", "wav"}}); });
    ASSERT_GT(program, 0);
    const bool recording =
        wait_for([&] { return fs::exists(home.path / "recording"); }, std::chrono::seconds(30));
    if (!recording) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
      FAIL() << "no recording: " << testing::read_file(home.path / "failed");
    }
    const auto recording_seen = Clock::now();
    const std::string path = testing::read_file(home.path / "recording");
    std::this_thread::sleep_until(recording_seen + std::chrono::duration<double>(kill_after));
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    const auto killed = Clock::now();
    ::waitpid(program, nullptr, 0);
    testing::remove_tree(testing::read_file(home.path / "scratch"));

    // The helper goes with the program and leaves its temporary tracks.
    EXPECT_TRUE(
        wait_for([&] { return testing::processes_naming(path).empty(); }, std::chrono::seconds(5)))
        << "the helper outlived the program";
    const std::string stem = path.substr(0, path.size() - 4);
    EXPECT_FALSE(fs::exists(path));

    ASSERT_EQ(wait_exit(in_child([&] { return start_again(home.path); }), std::chrono::seconds(60)),
              0);

    // A ready draft on the stereo file with both sources up to the last flush before the kill.
    auto drafts = drafts_on_disk(home.path);
    ASSERT_EQ(drafts.size(), 1u) << drafts.dump();
    ASSERT_EQ(drafts[0].value("status", ""), "ready")
        << testing::read_file(home.path / "restart.log");
    EXPECT_EQ(drafts[0].value("path", ""), path);
    auto wav = fixtures::read_pcm16(path);
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 48000u);
    const double held = static_cast<double>(wav.frames()) / wav.rate;
    const double recorded = std::chrono::duration<double>(killed - recording_seen).count();
    const double lived = std::chrono::duration<double>(killed - forked).count();
    const double must_hold = recorded - kFlushSeconds - kSlackSeconds;
    EXPECT_GE(held, must_hold) << "recorded " << recorded << " s";
    EXPECT_LE(held, lived) << "more audio than time";
    figures.seconds_lost_beyond_flush += std::max(0.0, must_hold - held);
    std::cout << "run " << run << ": killed " << recorded << " s into the recording, " << held
              << " s recovered" << std::endl;

    // Each channel holds its own source right up to that point.
    const size_t end = static_cast<size_t>(std::max(0.0, must_hold) * wav.rate);
    const size_t begin = end - std::min<size_t>(end, wav.rate / 2);
    const auto mic = wav.channel(0);
    const auto sys = wav.channel(1);
    EXPECT_GT(fixtures::tone_amplitude(mic, begin, end, wav.rate, 440), 0.8 * 0.5);
    EXPECT_LT(fixtures::tone_amplitude(mic, begin, end, wav.rate, 1000), 0.02);
    EXPECT_GT(fixtures::tone_amplitude(sys, begin, end, wav.rate, 1000), 0.8 * 0.25);
    EXPECT_LT(fixtures::tone_amplitude(sys, begin, end, wav.rate, 440), 0.02);
    for (const char* tail : {".mic.caf", ".sys.caf"})
      EXPECT_FALSE(fs::exists(stem + tail)) << tail << " left behind";
    expect_uploaded_identical(server, home.path, "recording-kill-" + std::to_string(run));
    if (!HasFailure()) ++figures.survived;
  }
  std::cout << "crash suite recording kills: cases " << figures.cases << ", survived "
            << figures.survived << ", seconds lost beyond the flush interval "
            << figures.seconds_lost_beyond_flush << std::endl;
}

TEST(CrashSuite, KilledDuringThePostPassTheNextStartFinishesIt) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  // Within the post-pass of a four-second recording, which takes a few hundred milliseconds.
  std::uniform_int_distribution<int> moment_ms(0, 400);
  testing::TempDir store;
  TusServer server(store.path);
  ASSERT_TRUE(server.running()) << server.error();
  int landed = 0;
  int survived = 0;
  const int runs = testing::crash_moments(2);

  for (int run = 0; run < runs; ++run) {
    const auto kill_after = std::chrono::milliseconds(moment_ms(rng));
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " kill " +
                 std::to_string(kill_after.count()) + " ms into the post-pass");
    testing::TempDir home;
    testing::write_file(home.path / "script.txt", kScript);

    pid_t program = in_child([&] {
      return record_until_killed(home.path, Json{{"mode", "aec3"}}, std::chrono::seconds(4));
    });
    ASSERT_GT(program, 0);
    // The post-pass has begun once the draft is processing.
    const bool processing = wait_for(
        [&] {
          const auto list = drafts_on_disk(home.path);
          return list.size() == 1 && list[0].value("status", "") == "processing";
        },
        std::chrono::seconds(40));
    if (processing) std::this_thread::sleep_for(kill_after);
    const auto at_kill = drafts_on_disk(home.path);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    testing::remove_tree(testing::read_file(home.path / "scratch"));
    ASSERT_TRUE(processing) << testing::read_file(home.path / "failed");
    const bool during = at_kill.size() == 1 && at_kill[0].value("status", "") == "processing";
    landed += during ? 1 : 0;

    ASSERT_EQ(wait_exit(in_child([&] { return start_again(home.path); }), std::chrono::seconds(90)),
              0);
    // The draft ends on the post-pass's FLAC, with its quality flags, whatever the kill cut.
    const auto drafts = drafts_on_disk(home.path);
    ASSERT_EQ(drafts.size(), 1u) << drafts.dump();
    const std::string path = drafts[0].value("path", "");
    EXPECT_EQ(drafts[0].value("status", ""), "ready") << drafts.dump();
    EXPECT_EQ(fs::path(path).extension(), ".flac") << drafts.dump();
    EXPECT_EQ(testing::read_file(path).substr(0, 4), "fLaC");
    EXPECT_TRUE(drafts[0].contains("quality_flags")) << drafts.dump();
    EXPECT_GT(drafts[0].value("duration_s", 0.0), 2.0) << drafts.dump();
    expect_uploaded_identical(server, home.path, "postpass-kill-" + std::to_string(run));
    if (!HasFailure()) ++survived;
  }
  std::cout << "crash suite post-pass kills: cases " << runs << ", landed during the post-pass "
            << landed << ", survived " << survived << std::endl;
}

TEST(CrashSuite, KilledDuringTheUploadTheNextStartResumesFromTheServersOffset) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  // The proxy lets 3 MiB a second through (after what the connection buffers at first), so a
  // kill within 3 s of the upload's creation lands well inside the 16 MiB file.
  constexpr uint64_t kSize = 16 * 1024 * 1024;
  std::uniform_int_distribution<int> moment_ms(0, 3000);
  testing::TempDir store;
  TusServer server(store.path);
  ASSERT_TRUE(server.running()) << server.error();
  server.faults(Json::array(
      {{{"method", "PATCH"}, {"action", "slow"}, {"rate", 3 * 1024 * 1024}, {"times", 1000000}}}));
  const int runs = testing::crash_moments(2);
  int survived = 0;
  uint64_t resumed_bytes = 0;

  for (int run = 0; run < runs; ++run) {
    const auto kill_after = std::chrono::milliseconds(moment_ms(rng));
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " kill " +
                 std::to_string(kill_after.count()) + " ms into the upload");
    testing::TempDir home;
    // A ready draft on bytes that differ from place to place, so a misplaced piece shows.
    const fs::path rec = home.path / "data" / "recordings";
    fs::create_directories(rec);
    const std::string path = (rec / "recording-1767225000000.flac").string();
    std::string bytes(kSize, '\0');
    std::mt19937 fill(static_cast<uint32_t>(seed) + static_cast<uint32_t>(run));
    for (auto& c : bytes) c = static_cast<char>(fill());
    testing::write_file(path, bytes);
    drafts::Draft draft;
    draft.id = "draft-1";
    draft.path = path;
    draft.created_at_ms = 1;
    draft.size_bytes = kSize;
    testing::write_file(rec / "drafts.json", drafts::write_drafts({draft}));
    const std::string object = "upload-kill-" + std::to_string(run);

    pid_t program =
        in_child([&] { return upload_draft(home.path, path, server.endpoint(), object); });
    ASSERT_GT(program, 0);
    const bool begun =
        wait_for([&] { return upload_of(server, object).is_object(); }, std::chrono::seconds(30));
    if (begun) std::this_thread::sleep_for(kill_after);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    testing::remove_tree(testing::read_file(home.path / "scratch"));
    ASSERT_TRUE(begun) << testing::read_file(home.path / "upload-answer");
    const auto kept = drafts_on_disk(home.path);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0]["tus_upload_url"].is_string()) << kept.dump();
    EXPECT_FALSE(kept[0]["uploaded_at_ms"].is_number());

    // The next start asks the server where it stands and sends only the rest.
    ASSERT_EQ(wait_exit(in_child([&] {
                          return upload_draft(home.path, path, server.endpoint(), object);
                        }),
                        std::chrono::seconds(60)),
              0)
        << testing::read_file(home.path / "upload-answer");
    const std::string said = testing::read_file(home.path / "upload.log");
    const std::string resume = "tus_resume family=recording-1767225000000 offset=";
    ASSERT_EQ(said.rfind(resume, 0), 0u) << said;
    const uint64_t offset = std::stoull(said.substr(resume.size()));
    EXPECT_LT(offset, kSize) << "the kill came after the last byte";
    EXPECT_EQ(testing::read_file(home.path / "upload-answer"), std::to_string(kSize - offset));
    const Json stored = upload_of(server, object);
    ASSERT_TRUE(stored.is_object());
    const std::string id = stored["id"].get<std::string>();
    // The first request of this upload after its HEAD sends from the offset the HEAD reported.
    const Json log = server.log();
    std::optional<size_t> head;
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i]["path"].get<std::string>().ends_with(id) && log[i]["method"] == "HEAD") head = i;
    ASSERT_TRUE(head.has_value()) << log.dump();
    std::optional<Json> next;
    for (size_t i = *head + 1; i < log.size() && !next; ++i)
      if (log[i]["path"].get<std::string>().ends_with(id)) next = log[i];
    if (offset < kSize) {
      ASSERT_TRUE(next.has_value()) << log.dump();
      EXPECT_EQ((*next)["method"], "PATCH");
      EXPECT_EQ((*next)["uploadOffset"], std::to_string(offset));
    }
    // One upload, never begun again, holding exactly the draft's file; the draft ends uploaded.
    int uploads_of_object = 0;
    for (const auto& u : server.uploads())
      uploads_of_object += u["metadata"].value("objectName", "") == object ? 1 : 0;
    EXPECT_EQ(uploads_of_object, 1);
    EXPECT_EQ(stored["offset"], kSize);
    EXPECT_TRUE(testing::read_file(stored["file"].get<std::string>()) == bytes)
        << "the stored object differs from the draft's file";
    const auto after = drafts_on_disk(home.path);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after[0]["uploaded_at_ms"].is_number()) << after.dump();
    std::cout << "run " << run << ": killed " << kill_after.count() << " ms into the upload, "
              << "resumed from " << offset << " of " << kSize << std::endl;
    resumed_bytes += offset;
    if (!HasFailure()) ++survived;
  }
  std::cout << "crash suite upload kills: cases " << runs << ", survived " << survived
            << ", bytes kept by the server across the kills " << resumed_bytes << std::endl;
}

TEST(CrashSuite, AHelperStoppedLikeASleepingMachineRecordsOnAndKeepsEverything) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> moment(1.0, 5.0);
  constexpr double kSleepSeconds = 30;
  constexpr double kAfterSeconds = 3;
  // Each run sleeps for half a minute: one per run of the suite unless soaking.
  const int runs = std::getenv("VANTOR_SOAK") ? testing::crash_moments(2) : 1;

  for (int run = 0; run < runs; ++run) {
    const double stop_at = moment(rng);
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " sleep at " +
                 std::to_string(stop_at) + " s");
    testing::TempDir home;
    testing::write_file(home.path / "script.txt", kScript);
    pid_t program = in_child([&] { return record_until_killed(home.path, Json{{"mode", "wav"}}); });
    ASSERT_GT(program, 0);
    const bool recording =
        wait_for([&] { return fs::exists(home.path / "recording"); }, std::chrono::seconds(30));
    const auto recording_seen = Clock::now();
    const std::string path = testing::read_file(home.path / "recording");
    std::vector<pid_t> helper = recording ? testing::processes_naming(path) : std::vector<pid_t>{};
    if (helper.size() != 1) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
      testing::remove_tree(testing::read_file(home.path / "scratch"));
      FAIL() << "no single helper for " << path << ": " << testing::read_file(home.path / "failed");
    }
    std::this_thread::sleep_until(recording_seen + std::chrono::duration<double>(stop_at));
    ::kill(helper[0], SIGSTOP);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSleepSeconds));
    ::kill(helper[0], SIGCONT);
    std::this_thread::sleep_for(std::chrono::duration<double>(kAfterSeconds));
    testing::write_file(home.path / "stop", "");
    const bool finished =
        wait_for([&] { return fs::exists(home.path / "finished"); }, std::chrono::seconds(30));
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    testing::remove_tree(testing::read_file(home.path / "scratch"));
    ASSERT_TRUE(finished) << "the recording did not stop after the sleep";

    auto wav = fixtures::read_pcm16(path);
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 48000u);
    const double held = static_cast<double>(wav.frames()) / wav.rate;
    std::cout << "run " << run << ": slept " << kSleepSeconds << " s at " << stop_at << " s, "
              << held << " s in the file" << std::endl;
    // Everything before the sleep, and the audio after it, are in the file.
    EXPECT_GE(held, stop_at + kAfterSeconds - kSlackSeconds);
    const auto mic = wav.channel(0);
    const auto sys = wav.channel(1);
    const size_t before_end = static_cast<size_t>((stop_at - kSlackSeconds) * wav.rate);
    const size_t before_begin = before_end - std::min<size_t>(before_end, wav.rate / 2);
    EXPECT_GT(fixtures::tone_amplitude(mic, before_begin, before_end, wav.rate, 440), 0.8 * 0.5);
    EXPECT_GT(fixtures::tone_amplitude(sys, before_begin, before_end, wav.rate, 1000), 0.8 * 0.25);
    const size_t last = wav.frames();
    const size_t tail = last - std::min<size_t>(last, wav.rate);
    EXPECT_GT(fixtures::tone_amplitude(mic, tail, last, wav.rate, 440), 0.8 * 0.5);
    EXPECT_GT(fixtures::tone_amplitude(sys, tail, last, wav.rate, 1000), 0.8 * 0.25);
  }
}

}  // namespace
}  // namespace vantor
