// The whole program on a private display, sound server, keyring and fake cloud, crashed at bad
// moments and started again on the same home. Each program runs in a process of its own (forked
// before any toolkit starts in the test's process), so it can be killed with SIGKILL; each moment
// gets a fresh home. The moments come from a seed that is printed: VANTOR_CRASH_SEED repeats a run
// and VANTOR_SOAK=N runs N moments per case.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "audio_fixtures.hpp"
#include "tests/program_e2e/road_fixture.hpp"
#include "tests/support/crash_moments.hpp"
#include "tests/support/processes.hpp"

namespace vantor {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using shell::Json;
using namespace std::chrono_literals;
using testing::last;
using testing::read_drafts;
using testing::read_file;

// The helper's temporary tracks are mono 16-bit at 48 kHz, written in 64 KiB pieces: what it
// holds unwritten is at most one piece of each.
constexpr double kFlushSeconds = 64.0 * 1024 / (48000 * 2);
// The sound server's start of a stream and the scheduling between a write and the kill.
constexpr double kSlackSeconds = 0.5;
// How far the sound server and the helper may run behind the wall clock when the kill comes: on
// a machine running the whole suite a stream's packets have been seen to arrive 0.9 s late. What
// the helper wrote is checked sample by sample; this bound only catches a track that stopped.
constexpr double kBehindSeconds = 1.5;
// What the microphone hears and what the speakers play (loaded in SetUp).
constexpr double kMicHz = 440;
constexpr double kSpeakerHz = 1000;

const Json kClient = {{"id", "client-1"}, {"label", "Velna (example)"}, {"avatar", ""}};

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream(p.string() + ".tmp", std::ios::binary) << text;
  fs::rename(p.string() + ".tmp", p);
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// The exit code of a child, or -1 when it ended otherwise or not within the time (it is killed).
int wait_exit(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  const bool ended = wait_for([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void kill_and_reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

std::string stem_of(const std::string& path) {
  return path.substr(0, path.size() - fs::path(path).extension().string().size());
}

std::string family_of(const std::string& path) {
  const auto stem = fs::path(path).stem().string();
  return stem.substr(0, stem.find_first_not_of("0123456789", std::string("recording-").size()));
}

// How many checks of the running test have failed so far: a run of a case survived when it added
// none.
int failures_so_far() {
  const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int n = 0;
  for (int i = 0; i < result->total_part_count(); ++i) n += result->GetTestPartResult(i).failed();
  return n;
}

class CrashRoad : public testing::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    if (HasFatalFailure()) return;
    base_ = fs::path(std::getenv("XDG_DATA_HOME")).parent_path();
    // The microphone hears what plays into "micfeed", the speakers play their own tone: the
    // recording's two channels. (The launcher's sine source makes the helper place its packets
    // with long gaps of zeros; a monitor source keeps them short.)
    for (const std::string& command : {std::string("pactl set-default-source micfeed.monitor"),
                                       "pactl load-module module-sine sink=micfeed frequency=" +
                                           std::to_string(static_cast<int>(kMicHz)),
                                       "pactl load-module module-sine sink=speakers frequency=" +
                                           std::to_string(static_cast<int>(kSpeakerHz))})
      ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
  }

  // A home of its own for one moment: the program's data, settings and web caches.
  fs::path fresh_home(const std::string& name) {
    const fs::path home = base_ / name;
    for (const char* dir : {"data", "config", "cache"}) fs::create_directories(home / dir);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    auto paths = AppPaths::from_environment();
    EXPECT_TRUE(paths.ok()) << paths.code();
    if (paths.ok()) paths_ = *paths;
    return home;
  }

  // The program in a process of its own running `scenario`; its failures end in `home`/failures.
  pid_t program_in_child(const fs::path& home,
                         const std::function<void(testing::PageDriver&, const Check&)>& scenario) {
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    auto failures = run_program([&](shell::App&, testing::PageDriver& pages, const Check& check) {
      scenario(pages, check);
    });
    write_file(home / "failures", testing::joined(failures));
    std::cout.flush();
    ::_exit(failures.empty() ? 0 : 1);
  }

  // Starts a recording for the client the way the pages do; its path goes to `home`/recording.
  static bool start_recording(testing::PageDriver& pages, const Check& check, const fs::path& home,
                              const std::string& mode) {
    auto started = pages.eval("main",
                              "return await window.__VANTOR_IPC__.invoke('start_recording', "
                              "{ mode: '" +
                                  mode + "', client: " + kClient.dump() + " });",
                              60s);
    if (!check(started.ok() ? Status{} : Status(started.error()), "start the recording"))
      return false;
    if (!check(started->is_string() ? Status{} : error("no path: " + started->dump()),
               "the recording's path"))
      return false;
    write_file(home / "recording", started->get<std::string>());
    return true;
  }

  // Waits in the program's process for the test's word: a file `word` in `home`.
  static bool told(testing::PageDriver& pages, const Check& check, const fs::path& home,
                   const std::string& word) {
    return check(pages.wait_until([&]() -> Result<bool> { return fs::exists(home / word); }, 300s),
                 "the test's word to " + word);
  }

  static bool stop_recording(testing::PageDriver& pages, const Check& check) {
    auto stopped =
        pages.eval("main", "return await window.__VANTOR_IPC__.invoke('stop_recording', {});", 30s);
    return check(stopped.ok() ? Status{} : Status(stopped.error()), "stop the recording");
  }

  // Answers the main window's question about a short recording with "Save", which uploads it.
  static bool save_short_recording(testing::PageDriver& pages, const Check& check) {
    if (!check(
            pages.wait_until(
                page_true(pages, "main", "return !!" + last("short-recording-save") + ";"), 180s),
            "short-recording question"))
      return false;
    auto save = pages.eval("main", last("short-recording-save") + ".click(); return true;");
    return check(save.ok() ? Status{} : Status(save.error()), "save click");
  }

  // Waits for the file the program's process leaves in `home` (its failures when it ended).
  static bool wait_mark(const fs::path& home, const std::string& mark, pid_t program) {
    return wait_for(
               [&] {
                 return fs::exists(home / mark) || fs::exists(home / "failures") ||
                        ::waitpid(program, nullptr, WNOHANG) == program;
               },
               180s) &&
           fs::exists(home / mark);
  }

  // The recording's path once the helper has created both its tracks, just before capture
  // begins; empty when that did not happen.
  std::string wait_for_tracks(const fs::path& home, pid_t program) {
    std::string path;
    const bool tracks = wait_for(
        [&] {
          if (path.empty() && fs::exists(home / "recording")) path = read_file(home / "recording");
          for (const auto& d : read_drafts(paths_))
            if (path.empty() && d.value("status", "") == "recording") path = d.value("path", "");
          return (!path.empty() && fs::exists(stem_of(path) + ".mic.caf") &&
                  fs::exists(stem_of(path) + ".sys.caf")) ||
                 ::waitpid(program, nullptr, WNOHANG) == program;
        },
        240s);
    return tracks && fs::exists(stem_of(path) + ".mic.caf") ? path : std::string();
  }

  // The recording's path once the program has recorded for `seconds` and been told to stop;
  // empty, and the program killed, when it did not begin.
  std::string record_for(const fs::path& home, pid_t program, double seconds) {
    const std::string path = wait_for_tracks(home, program);
    if (path.empty()) {
      kill_and_reap(program);
      return path;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    write_file(home / "stop", "");
    return path;
  }

  std::optional<Json> draft_of_family(const std::string& family) {
    for (const auto& d : read_drafts(paths_))
      if (family_of(d.value("path", "")) == family) return d;
    return std::nullopt;
  }

  // The next start on the same home: unless the draft is bound to a session already, the main
  // window asks whether to keep the short recording and the answer is yes; it uploads the draft.
  // Checks that the cloud holds exactly its file.
  void start_again_and_expect_upload(const fs::path& home, const std::string& family,
                                     bool asked = true) {
    const pid_t again = program_in_child(home, [&](testing::PageDriver& pages, const Check& check) {
      if (!main_window_up(pages, check) || (asked && !save_short_recording(pages, check))) return;
      check(pages.wait_until(
                [&]() -> Result<bool> {
                  auto d = draft_of_family(family);
                  return d && (*d)["uploaded_at_ms"].is_number();
                },
                240s),
            "draft uploaded");
    });
    ASSERT_GT(again, 0);
    ASSERT_EQ(wait_exit(again, 400s), 0) << read_file(home / "failures");

    auto draft = draft_of_family(family);
    ASSERT_TRUE(draft.has_value()) << read_drafts(paths_).dump();
    EXPECT_EQ(draft->value("status", ""), "ready");
    ASSERT_TRUE((*draft)["session_id"].is_string()) << draft->dump();
    const std::string path = draft->value("path", "");
    auto audio = cloud_get("/storage/v1/object/audio/" + user_id_ + "/" +
                           (*draft)["session_id"].get<std::string>() + "/audio");
    ASSERT_TRUE(audio.ok()) << audio.code();
    ASSERT_EQ(audio->status, 200) << audio->body;
    const std::string file = read_file(path);
    ASSERT_FALSE(file.empty()) << path;
    EXPECT_TRUE(audio->body == file)
        << "stored " << audio->body.size() << " bytes, the draft's file " << file.size();
  }

  fs::path base_;
};

// The samples a temporary track held when its writer died: everything after its "data" header,
// whatever the header says (a killed helper never wrote the final sizes).
std::vector<int16_t> track_samples(const std::string& bytes) {
  const size_t data = bytes.find("data", 12);
  if (data == std::string::npos || data + 8 > bytes.size()) return {};
  std::vector<int16_t> out((bytes.size() - data - 8) / 2);
  std::memcpy(out.data(), bytes.data() + data + 8, out.size() * 2);
  return out;
}

// The strongest tone at `hz` over the half seconds between `from_s` and `to_s`.
double strongest(const std::vector<int16_t>& x, double from_s, double to_s, double hz) {
  constexpr uint32_t kRate = 48000;
  double best = 0;
  const size_t end = std::min(x.size(), static_cast<size_t>(std::max(0.0, to_s) * kRate));
  for (size_t at = static_cast<size_t>(std::max(0.0, from_s) * kRate); at + kRate / 2 <= end;
       at += kRate / 2)
    best = std::max(best, fixtures::tone_amplitude(x, at, at + kRate / 2, kRate, hz));
  return best;
}

// Each channel holds its own source between `from_s` and `to_s`, and never the other's. The
// helper places the sound server's packets by their capture time, which on a loaded machine
// leaves runs of zeros of up to seconds: the tone is looked for in any half second of the span.
void expect_both_channels(const fixtures::Pcm16& wav, double from_s, double to_s,
                          const std::string& where) {
  SCOPED_TRACE(where);
  const double whole = static_cast<double>(wav.frames()) / wav.rate;
  const auto mic = wav.channel(0);
  const auto sys = wav.channel(1);
  EXPECT_GT(strongest(mic, from_s, to_s, kMicHz), 0.1);
  EXPECT_GT(strongest(sys, from_s, to_s, kSpeakerHz), 0.1);
  EXPECT_LT(strongest(mic, 0, whole, kSpeakerHz), 0.01);
  EXPECT_LT(strongest(sys, 0, whole, kMicHz), 0.01);
}

TEST_F(CrashRoad, KilledWhileRecordingTheNextStartRecoversBothChannelsAndUploadsThem) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> moment(3.0, 20.0);
  int survived = 0;
  double lost_beyond_flush = 0;
  const int runs = testing::crash_moments(1);

  for (int run = 0; run < runs; ++run) {
    const double kill_after = moment(rng);
    const int failed_before = failures_so_far();
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " kill at " +
                 std::to_string(kill_after) + " s");
    const fs::path home = fresh_home("kill-recording-" + std::to_string(run));
    const pid_t program =
        program_in_child(home, [&](testing::PageDriver& pages, const Check& check) {
          if (!main_window_up(pages, check) || !start_recording(pages, check, home, "aec3")) return;
          // Records on until the kill.
          for (;;) std::this_thread::sleep_for(1s);
        });
    ASSERT_GT(program, 0);
    const std::string path = wait_for_tracks(home, program);
    const auto recording_seen = Clock::now();
    if (path.empty()) {
      kill_and_reap(program);
      FAIL() << "no recording: " << read_file(home / "failures");
    }
    const std::string stem = stem_of(path);
    std::this_thread::sleep_until(recording_seen + std::chrono::duration<double>(kill_after));
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    const auto killed = Clock::now();
    ::waitpid(program, nullptr, 0);

    // The helper goes with the program and leaves its temporary tracks for the next start.
    EXPECT_TRUE(wait_for([&] { return testing::processes_naming(path).empty(); }, 10s))
        << "the helper outlived the program";
    EXPECT_FALSE(fs::exists(path));
    const auto mic_track = track_samples(read_file(stem + ".mic.caf"));
    const auto sys_track = track_samples(read_file(stem + ".sys.caf"));

    const std::string family = family_of(path);
    start_again_and_expect_upload(home, family);
    if (HasFatalFailure()) return;

    // The recovered stereo file holds both sources up to the last flush before the kill.
    auto draft = draft_of_family(family);
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->value("path", ""), path) << "recovered under another name";
    auto wav = fixtures::read_pcm16(path);
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 48000u);
    const double held = static_cast<double>(wav.frames()) / wav.rate;
    const double recorded = std::chrono::duration<double>(killed - recording_seen).count();
    const double must_hold = recorded - kFlushSeconds - kBehindSeconds;
    // Each track was written up to its last flush before the kill, and the recovered file holds
    // every sample of it on its own channel.
    const std::vector<std::pair<const char*, const std::vector<int16_t>*>> tracks = {
        {"microphone", &mic_track}, {"system", &sys_track}};
    for (int c = 0; c < 2; ++c) {
      const auto& track = *tracks[c].second;
      const double track_s = static_cast<double>(track.size()) / wav.rate;
      EXPECT_GE(track_s, must_hold) << tracks[c].first << " track, recorded " << recorded << " s";
      lost_beyond_flush += std::max(0.0, recorded - kFlushSeconds - track_s);
      auto channel = wav.channel(c);
      ASSERT_GE(channel.size(), track.size()) << tracks[c].first;
      EXPECT_TRUE(std::equal(track.begin(), track.end(), channel.begin()))
          << tracks[c].first << " channel differs from its track";
      EXPECT_TRUE(std::all_of(channel.begin() + static_cast<std::ptrdiff_t>(track.size()),
                              channel.end(), [](int16_t v) { return v == 0; }))
          << tracks[c].first << " channel holds more than its track";
    }
    EXPECT_GE(held, must_hold) << "recorded " << recorded << " s";
    EXPECT_LE(held, recorded + 1.0) << "more audio than time";
    // The tones are where they belong, at the start and at the end of what each track held.
    expect_both_channels(wav, 0, held, "the recovered file");
    for (const char* tail : {".mic.caf", ".sys.caf"})
      EXPECT_FALSE(fs::exists(stem + tail)) << tail << " left behind";
    std::cout << "run " << run << ": killed " << recorded << " s into the recording, " << held
              << " s recovered, " << fs::file_size(path) << " bytes uploaded" << std::endl;
    if (failures_so_far() == failed_before) ++survived;
  }
  std::cout << "crash road recording kills: cases " << runs << ", survived " << survived
            << ", seconds lost beyond the flush interval " << lost_beyond_flush << std::endl;
}

TEST_F(CrashRoad, KilledDuringThePostPassTheNextStartFinishesItAndUploads) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  // Within the post-pass of a thirteen-second recording (long enough to count as speech), which
  // takes about half a second: later moments were seen to land after it in 8 of 10 kills.
  std::uniform_int_distribution<int> moment_ms(0, 450);
  constexpr double kRecordSeconds = 13;
  const int runs = testing::crash_moments(1);
  int landed = 0;
  int survived = 0;

  for (int run = 0; run < runs; ++run) {
    const auto kill_after = std::chrono::milliseconds(moment_ms(rng));
    const int failed_before = failures_so_far();
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " kill " +
                 std::to_string(kill_after.count()) + " ms into the post-pass");
    const fs::path home = fresh_home("kill-postpass-" + std::to_string(run));
    const fs::path flags = paths_.local_data() / "perf-flags.json";
    const pid_t program =
        program_in_child(home, [&](testing::PageDriver& pages, const Check& check) {
          if (!main_window_up(pages, check)) return;
          // The pages hand the cloud's flags to the program, which keeps them for its next start.
          if (!check(pages.wait_until(
                         [&]() -> Result<bool> {
                           auto j = Json::parse(read_file(flags), nullptr, false);
                           return j.is_object() && j.value("vantor-perf-postpass", false);
                         },
                         60s),
                     "the post-pass flag kept"))
            return;
          if (!start_recording(pages, check, home, "aec3") || !told(pages, check, home, "stop"))
            return;
          stop_recording(pages, check);
          for (;;) std::this_thread::sleep_for(1s);
        });
    ASSERT_GT(program, 0);
    const std::string path = record_for(home, program, kRecordSeconds);
    ASSERT_FALSE(path.empty()) << "no recording: " << read_file(home / "failures");
    const std::string family = family_of(path);
    // The post-pass has begun once the draft is processing.
    const bool processing = wait_for(
        [&] {
          auto d = draft_of_family(family);
          return (d && d->value("status", "") == "processing") || fs::exists(home / "failures");
        },
        60s);
    if (processing) std::this_thread::sleep_for(kill_after);
    const auto at_kill = draft_of_family(family);
    kill_and_reap(program);
    ASSERT_TRUE(processing && at_kill) << read_file(home / "failures");
    const bool during = at_kill->value("status", "") == "processing";
    landed += during ? 1 : 0;

    start_again_and_expect_upload(home, family);
    if (HasFatalFailure()) return;
    // The draft ends on the post-pass's FLAC, with its quality flags, whatever the kill cut.
    auto draft = draft_of_family(family);
    ASSERT_TRUE(draft.has_value());
    const std::string final_path = draft->value("path", "");
    EXPECT_EQ(fs::path(final_path).extension(), ".flac") << draft->dump();
    EXPECT_EQ(read_file(final_path).substr(0, 4), "fLaC");
    EXPECT_TRUE((*draft)["quality_flags"].is_array()) << draft->dump();
    EXPECT_GT(draft->value("duration_s", 0.0), kRecordSeconds - 2) << draft->dump();
    std::cout << "run " << run << ": killed " << kill_after.count() << " ms after the post-pass "
              << "began, " << (during ? "during it" : "after it") << std::endl;
    if (failures_so_far() == failed_before) ++survived;
  }
  std::cout << "crash road post-pass kills: cases " << runs << ", landed during the post-pass "
            << landed << ", survived " << survived << std::endl;
}

// The tus uploads the cloud holds for `object`, as its store has them now.
Json tus_uploads_of(const std::string& cloud_url, const std::string& object) {
  auto listed = testing::http_get(cloud_url + "/__fake/uploads", {});
  auto uploads = listed.ok() ? Json::parse(listed->body, nullptr, false) : Json();
  Json out = Json::array();
  if (uploads.is_array())
    for (const auto& u : uploads)
      if (u["metadata"].value("objectName", "") == object) out.push_back(u);
  return out;
}

// The next start as if it came `later`: the draft's times move back by that much.
void shift_draft_times(const AppPaths& paths, std::chrono::milliseconds later) {
  auto drafts = read_drafts(paths);
  for (auto& d : drafts)
    for (const char* key : {"created_at_ms", "session_bound_at_ms", "tus_created_at_ms"})
      if (d[key].is_number_unsigned())
        d[key] = d[key].get<uint64_t>() - static_cast<uint64_t>(later.count());
  write_file(paths.recordings_dir() / "drafts.json", drafts.dump());
}

TEST_F(CrashRoad, KilledDuringTheUploadTheNextStartResumesFromTheServersOffset) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  // The kill comes once the server holds this share of the file.
  std::uniform_real_distribution<double> share(0.1, 0.8);
  // Long enough to count as speech, so the short recording is asked about, not dropped.
  constexpr double kRecordSeconds = 13;
  // The proxy passes the file on in about this time, whatever its size: a kill that waits for a
  // share of it has seconds to land before the last byte.
  constexpr double kUploadSeconds = 10;
  // The reconciliation leaves a draft bound within the last five minutes to the upload that may
  // still be running; the next start comes after that.
  constexpr auto kLater = std::chrono::milliseconds(310'000);
  const std::string proxy = [] {
    auto cloud = Json::parse(read_file(std::getenv("VANTOR_E2E_CLOUD")), nullptr, false);
    return cloud.value("tusProxy", "");
  }();
  ASSERT_FALSE(proxy.empty()) << "run through tests/program_e2e/with_crash_road_services.sh";
  const int runs = testing::crash_moments(1);
  int survived = 0;
  uint64_t kept_bytes = 0;
  uint64_t in_flight = 0;

  for (int run = 0; run < runs; ++run) {
    const double kill_share = share(rng);
    const int failed_before = failures_so_far();
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " kill at " +
                 std::to_string(kill_share) + " of the file");
    const fs::path home = fresh_home("kill-upload-" + std::to_string(run));
    const pid_t program =
        program_in_child(home, [&](testing::PageDriver& pages, const Check& check) {
          if (!main_window_up(pages, check) || !start_recording(pages, check, home, "aec3") ||
              !told(pages, check, home, "stop") || !stop_recording(pages, check) ||
              !told(pages, check, home, "save") || !save_short_recording(pages, check))
            return;
          // Uploads on until the kill.
          for (;;) std::this_thread::sleep_for(1s);
        });
    ASSERT_GT(program, 0);
    const std::string path = record_for(home, program, kRecordSeconds);
    ASSERT_FALSE(path.empty()) << "no recording: " << read_file(home / "failures");
    const std::string family = family_of(path);
    std::optional<Json> ready;
    wait_for(
        [&] {
          ready = draft_of_family(family);
          return (ready && ready->value("status", "") == "ready") || fs::exists(home / "failures");
        },
        120s);
    if (!ready || ready->value("status", "") != "ready") {
      kill_and_reap(program);
      FAIL() << "no ready draft: " << read_file(home / "failures") << read_drafts(paths_).dump();
    }
    const std::string flac = ready->value("path", "");
    ASSERT_EQ(fs::path(flac).extension(), ".flac") << ready->dump();
    const std::string bytes = read_file(flac);
    ASSERT_FALSE(bytes.empty()) << flac;
    const uint64_t size = bytes.size();
    const auto rate = std::max<uint64_t>(1024, static_cast<uint64_t>(size / kUploadSeconds));
    // Each run's file sets its own pace.
    ASSERT_TRUE(testing::http_post(proxy + "/__ctl/clear-faults", {}, "").ok());
    auto slowed = testing::http_post(
        proxy + "/__ctl/faults", {"content-type: application/json"},
        Json::array({{{"method", "PATCH"}, {"action", "slow"}, {"rate", rate}, {"times", 1000000}}})
            .dump());
    ASSERT_TRUE(slowed.ok() && slowed->status == 200) << slowed.code();
    write_file(home / "save", "");

    // The draft is bound to its session before the upload begins.
    std::string object;
    Json upload;
    const auto target = static_cast<uint64_t>(kill_share * static_cast<double>(size));
    const bool partly = wait_for(
        [&] {
          if (object.empty()) {
            auto d = draft_of_family(family);
            if (d && (*d)["session_id"].is_string())
              object = user_id_ + "/" + (*d)["session_id"].get<std::string>() + "/audio";
          }
          if (!object.empty()) {
            auto uploads = tus_uploads_of(cloud_url_, object);
            if (!uploads.empty()) upload = uploads[0];
          }
          return (upload.is_object() && upload.value("offset", uint64_t{0}) >= target) ||
                 fs::exists(home / "failures");
        },
        240s);
    kill_and_reap(program);
    // What the program had handed to its socket would still reach the server after the kill, on
    // a loaded machine up to the whole rest of the file: the connection goes down with it.
    ASSERT_TRUE(testing::http_post(proxy + "/__ctl/drop", {}, "").ok());
    ASSERT_TRUE(partly && upload.is_object() && !fs::exists(home / "failures"))
        << read_file(home / "failures") << read_drafts(paths_).dump();
    const uint64_t at_kill = upload.value("offset", uint64_t{0});
    const std::string id = upload.value("id", "");
    EXPECT_LT(at_kill, size) << "the kill came after the last byte";
    auto kept = draft_of_family(family);
    ASSERT_TRUE(kept.has_value());
    ASSERT_TRUE((*kept)["tus_upload_url"].is_string()) << kept->dump();
    EXPECT_FALSE((*kept)["uploaded_at_ms"].is_number()) << kept->dump();

    auto log = testing::http_get(proxy + "/__ctl/log", {});
    ASSERT_TRUE(log.ok()) << log.code();
    const size_t seen = Json::parse(log->body, nullptr, false).size();
    shift_draft_times(paths_, kLater);
    start_again_and_expect_upload(home, family, false);
    if (HasFatalFailure()) return;

    // The next start asked the server where it stood and sent the rest from there: a HEAD, then
    // a PATCH from a non-zero offset, on the same upload.
    log = testing::http_get(proxy + "/__ctl/log", {});
    ASSERT_TRUE(log.ok()) << log.code();
    const Json all = Json::parse(log->body, nullptr, false);
    ASSERT_TRUE(all.is_array()) << log->body;
    Json resumed = Json::array();
    for (size_t i = seen; i < all.size(); ++i)
      if (all[i].value("path", "").ends_with("/" + id) || all[i].value("method", "") == "POST")
        resumed.push_back(all[i]);
    ASSERT_GE(resumed.size(), 2u) << resumed.dump();
    EXPECT_EQ(resumed[0].value("method", ""), "HEAD") << resumed.dump();
    EXPECT_EQ(resumed[1].value("method", ""), "PATCH") << resumed.dump();
    const Json& sent_from = resumed[1]["uploadOffset"];
    const uint64_t offset = sent_from.is_string() ? std::stoull(sent_from.get<std::string>()) : 0;
    EXPECT_GE(offset, at_kill) << "the server lost bytes it held";
    EXPECT_GT(offset, 0u) << "sent again from the start";
    EXPECT_LT(offset, size);
    for (const auto& r : resumed) EXPECT_NE(r.value("method", ""), "POST") << "a new upload";

    // One upload, whole, of the draft's file as it was (the stored object is that file, above).
    const Json uploads = tus_uploads_of(cloud_url_, object);
    ASSERT_EQ(uploads.size(), 1u) << uploads.dump();
    EXPECT_EQ(uploads[0].value("offset", uint64_t{0}), size);
    EXPECT_TRUE(read_file(flac) == bytes) << "the draft's file changed";
    std::cout << "run " << run << ": killed with " << at_kill << " of " << size
              << " bytes at the server, resumed from " << offset << std::endl;
    if (failures_so_far() == failed_before) ++survived;
    kept_bytes += offset;
    in_flight = std::max(in_flight, offset - std::min(offset, at_kill));
  }
  std::cout << "crash road upload kills: cases " << runs << ", survived " << survived
            << ", bytes kept by the server across the kills " << kept_bytes
            << ", most bytes arriving after a kill " << in_flight << std::endl;
}

TEST_F(CrashRoad, AHelperStoppedLikeASleepingMachineRecordsOnAndKeepsEverything) {
  const uint64_t seed = testing::crash_seed();
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> moment(3.0, 6.0);
  // Nothing in the program or the helper times a silent helper, so a shorter sleep takes the same
  // course; the soak sleeps the full half minute.
  const double sleep_seconds = std::getenv("VANTOR_SOAK") ? 30 : 10;
  constexpr double kAfterSeconds = 3;
  const int runs = testing::crash_moments(1);

  for (int run = 0; run < runs; ++run) {
    const double stop_at = moment(rng);
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + " sleep at " +
                 std::to_string(stop_at) + " s");
    const fs::path home = fresh_home("sleep-" + std::to_string(run));
    const pid_t program =
        program_in_child(home, [&](testing::PageDriver& pages, const Check& check) {
          if (!main_window_up(pages, check) || !start_recording(pages, check, home, "wav") ||
              !told(pages, check, home, "stop") || !stop_recording(pages, check))
            return;
          const std::string path = read_file(home / "recording");
          check(pages.wait_until(
                    [&]() -> Result<bool> {
                      auto d = testing::draft_at(paths_, path);
                      return d && d->value("status", "") == "ready";
                    },
                    120s),
                "the draft ready");
        });
    ASSERT_GT(program, 0);
    const std::string path = wait_for_tracks(home, program);
    const auto recording_seen = Clock::now();
    const auto helper = path.empty() ? std::vector<pid_t>{} : testing::processes_naming(path);
    if (helper.size() != 1) {
      kill_and_reap(program);
      FAIL() << "no single helper for " << path << ": " << read_file(home / "failures");
    }
    std::this_thread::sleep_until(recording_seen + std::chrono::duration<double>(stop_at));
    ASSERT_EQ(::kill(helper[0], SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(sleep_seconds));
    ::kill(helper[0], SIGCONT);
    std::this_thread::sleep_for(std::chrono::duration<double>(kAfterSeconds));
    write_file(home / "stop", "");
    ASSERT_EQ(wait_exit(program, 300s), 0) << read_file(home / "failures");

    auto wav = fixtures::read_pcm16(path);
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 48000u);
    const double held = static_cast<double>(wav.frames()) / wav.rate;
    std::cout << "run " << run << ": slept " << sleep_seconds << " s at " << stop_at << " s, "
              << held << " s in the file" << std::endl;
    // Everything before the sleep and the audio after it are in the file.
    EXPECT_GE(held, stop_at + kAfterSeconds - kSlackSeconds);
    expect_both_channels(wav, 0, stop_at - kSlackSeconds, "before the sleep");
    expect_both_channels(wav, held - kAfterSeconds, held, "after the sleep");
    for (const char* tail : {".mic.caf", ".sys.caf"})
      EXPECT_FALSE(fs::exists(stem_of(path) + tail)) << tail << " left behind";
  }
}

}  // namespace
}  // namespace vantor
