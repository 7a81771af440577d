/*
 * Runs the recovery scan and its finalize step in a headless program whose recordings folder the
 * tests fill by hand. A typical test makes the folder, seeds drafts through the store, writes
 * tracks or wav files, makes the call and then reads back what it left: log lines, post-pass
 * requests, events, files and drafts. Folder and drafts have to be in place before the call, since
 * both are its input. The merging itself is done by a helper process, and some tests swap that
 * helper to force a given failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "audio_fixtures.hpp"
#include "core/log.hpp"
#include "drafts/operations.hpp"
#include "recording/capture_link.hpp"
#include "recovery/finalize.hpp"
#include "recovery/recovery_scan.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/program.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vantor;
using Strings = std::vector<std::string>;

// A headless app with the capture hooks replaced, so that a test sees which post-passes are asked
// for while none is run.
struct Program : vantor::testing::HeadlessProgram {
  // Just the path: the folder is not made here. Tests that need it create it, and one test depends
  // on its absence.
  fs::path recordings = dir.path / "data" / "recordings";
  // Held by the spawn_postpass hook while it appends to postpasses.
  std::mutex mu;
  Strings postpasses;

  // The sidecar is the helper that merges tracks. A path that does not exist gives a spawn
  // failure, and /bin/true gives exit code 0 with no output written.
  explicit Program(fs::path sidecar = VANTOR_CAPTURE_BINARY)
      : HeadlessProgram({.wiring = vantor::testing::Wiring::States,
                         .build = vantor::testing::with_sidecar(std::move(sidecar)),
                         .memory_log = true}) {
    auto& h = recording::capture_link(*app).hooks;
    // One flag reads as on and any other as off, so the scan takes its post-pass branch unless a
    // test replaces this hook.
    h.perf_flag = [](std::string_view f) { return f == "vantor-perf-postpass"; };
    // Records the raw path and starts nothing, so no later step changes the files or drafts that a
    // test then compares.
    h.spawn_postpass = [this](shell::App&, const std::string& path, const recording::OptClient&) {
      std::lock_guard l(mu);
      postpasses.push_back(path);
    };
  }
  // The hook captures this and uses mu and postpasses, which are destroyed before the base class
  // part that holds the app. Waiting here lets pool work end while they still exist.
  ~Program() { app->pool().wait_idle(); }

  fs::path at(const std::string& name) const { return recordings / name; }
  drafts::DraftsStore store() { return drafts::DraftsStore::for_app(*app); }
  // Saves the whole list under the store's lock. The assertion returns from seed alone, so after a
  // failed save the calling test still runs on.
  void seed(const std::vector<drafts::Draft>& list) {
    auto s = store();
    auto guard = s.lock();
    ASSERT_TRUE(s.save("seed", list).ok());
  }
  // The scan's own lines, in order.
  Strings recovery_lines() {
    // rfind with position 0 is a prefix test. It keeps both "recovery family=..." and
    // "recovery_finalize_failed ..." lines, and drops other messages of the same target.
    Strings out;
    for (const auto& r : logs->records())
      if (r.target == "vantor::capture" && r.message.rfind("recovery", 0) == 0)
        out.push_back(r.message);
    return out;
  }
  // How many times the event reached the main page without a payload.
  size_t bare_events(const std::string& name) {
    size_t n = 0;
    for (const auto& d : app->delivered("main"))
      if (d.event == name && d.payload.is_null()) ++n;
    return n;
  }
};

// The creation time is a constant, so that the drafts written to disk can be compared with a
// golden file.
drafts::Draft draft(const std::string& id, const std::string& path, drafts::DraftStatus status,
                    uint32_t attempts = 0) {
  drafts::Draft d;
  d.id = id;
  d.path = path;
  d.created_at_ms = 1'700'000'000'000;
  d.status = status;
  d.recovery_attempts = attempts;
  return d;
}

// A mono temporary track as the helper writes it: a 44-byte header, then 16-bit samples.
void write_track(const fs::path& p, size_t samples, int16_t value) {
  // Apart from the "RIFF" tag the header stays zero, so it gives no rate or length, and the
  // samples are found by the fixed offset of 44. For example 4800 samples make 9644 bytes, and 0
  // samples make a bare header of 44 bytes.
  std::vector<char> b(44 + samples * 2, 0);
  std::memcpy(b.data(), "RIFF", 4);
  for (size_t i = 0; i < samples; ++i) std::memcpy(&b[44 + 2 * i], &value, 2);
  std::ofstream(p, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

// Both channels hold the constant 100 at 48 kHz, so 24000 frames last half a second and 0 frames
// give a wav with a header but no audio.
void write_raw(const fs::path& p, size_t frames) {
  std::vector<int16_t> ch(frames, 100);
  fixtures::write_stereo16(p.string(), 48000, ch, ch);
}

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

TEST(RecoveryScan, RepairsAScriptedRecordingsFolder) {
  Program p;
  // drafts.json lives in this same folder, so the folder is made before seeding.
  fs::create_directories(p.recordings);
  using S = drafts::DraftStatus;
  auto path = [&](const std::string& n) { return p.at(n).string(); };
  // The last argument is the number of attempts already used. Drafts 20 and 21, with 0 and 1, are
  // rerun as attempts 1 and 2, while draft 22 has used 2 and falls back to its raw file. Draft 8
  // starts at 1, so its failed merge counts as attempt 2. Drafts 30, 31 and 32 name files that
  // this test does not create.
  p.seed({draft("draft-20", path("recording-20.wav"), S::Processing, 0),
          draft("draft-21", path("recording-21.wav"), S::Processing, 1),
          draft("draft-22", path("recording-22.wav"), S::Processing, 2),
          draft("draft-23", path("recording-23-aec3-vad-16k.flac"), S::Processing, 0),
          draft("draft-25", path("recording-25.wav"), S::Recording),
          draft("draft-26", path("recording-26.wav"), S::Ready),
          draft("draft-30", path("recording-30.wav"), S::Recording),
          draft("draft-31", path("recording-31.wav"), S::RecoveryFailed, 2),
          draft("draft-32", path("recording-32.flac"), S::Ready),
          draft("draft-8", path("recording-8.wav"), S::Recording, 1)});

  // Leftover tracks: one pair alone, one beside a stale output, one pair without audio, and one
  // whose microphone track cannot be read.
  write_track(p.at("recording-5.mic.caf"), 4800, 1000);
  write_track(p.at("recording-5.sys.caf"), 4800, -1000);
  write_track(p.at("recording-6.mic.caf"), 9600, 2000);
  write_track(p.at("recording-6.sys.caf"), 9600, 3000);
  // Ten frames beside tracks of 9600 samples. The frame count checked near the end tells a rebuilt
  // file from this one.
  write_raw(p.at("recording-6.wav"), 10);
  // Merging two bare headers gives an output with no duration. The scan then drops the family:
  // neither its tracks nor an output is in the final listing.
  write_track(p.at("recording-7.mic.caf"), 0, 0);
  write_track(p.at("recording-7.sys.caf"), 0, 0);
  // A directory under the track's name cannot be read as a file even by a user with full rights,
  // which removing read permission would not ensure.
  fs::create_directory(p.at("recording-8.mic.caf"));
  write_track(p.at("recording-8.sys.caf"), 4800, 5);
  // Abandoned imports.
  std::ofstream(p.at("recording-77.mp3.tmp")) << "partial";
  // An empty target beside its .tmp goes together with the .tmp. Where the target has content, as
  // with recording-78, it stays and the .tmp alone is removed.
  std::ofstream(p.at("recording-77.mp3"));
  std::ofstream(p.at("recording-78.mp3.tmp")) << "partial";
  std::ofstream(p.at("recording-78.mp3")) << "kept";
  // Raw recordings and what interrupted post-passes left.
  write_raw(p.at("recording-20.wav"), 48000);
  // An intermediate file of the interrupted post-pass. It is gone from the final listing, while
  // the raw file it came from stays.
  write_raw(p.at("recording-20-aec3.wav"), 100);
  write_raw(p.at("recording-21.wav"), 24000);
  write_raw(p.at("recording-22.wav"), 24000);
  write_raw(p.at("recording-23.wav"), 24000);
  // Four bytes without any audio are enough here: the draft already points at this file, and the
  // scan answers ready_on_final.
  std::ofstream(p.at("recording-23-aec3-vad-16k.flac")) << "fLaC";
  // No seeded draft names this recording. It stays on disk and no log line mentions it.
  write_raw(p.at("recording-24.wav"), 12000);
  // With no frames the recording is skipped with a log line, but the file is kept.
  write_raw(p.at("recording-25.wav"), 0);
  write_raw(p.at("recording-26.wav"), 4800);
  // A name ending in -16k gets no log line, and the file is left alone.
  write_raw(p.at("recording-12-16k.wav"), 4800);

  recovery::run_recovery_scan(*p.app);

  Strings lines = p.recovery_lines();
  // The four merge decisions are logged before any result, so the leftover tracks are sorted out
  // first and finalized afterwards. Families that merge well, 5 and 6, add no further line.
  const Strings in_order = {
      "recovery family=recording-5 action=interleave reason=temps_only",
      "recovery family=recording-6 action=reinterleave reason=stale_output_with_temps",
      "recovery family=recording-7 action=interleave reason=temps_only",
      "recovery family=recording-8 action=interleave reason=temps_only",
      "recovery family=recording-7 action=skip reason=zero_duration_after_interleave",
      "recovery_finalize_failed family=recording-8 attempt=2 reason=exit_code",
      "recovery action=drop_abandoned_import",
      "recovery action=drop_abandoned_import"};
  // Fatal on purpose: with fewer lines, the iterator ranges below would run past the end.
  ASSERT_GE(lines.size(), in_order.size());
  EXPECT_EQ(Strings(lines.begin(), lines.begin() + in_order.size()), in_order);
  // Raw recordings come in the folder's listing order.
  Strings raw_pass(lines.begin() + in_order.size(), lines.end());
  std::sort(raw_pass.begin(), raw_pass.end());
  EXPECT_EQ(raw_pass,
            (Strings{"recovery family=recording-20 action=rerun_postpass attempt=1",
                     "recovery family=recording-21 action=rerun_postpass attempt=2",
                     "recovery family=recording-22 action=ready_on_raw "
                     "reason=rerun_attempts_exhausted",
                     "recovery family=recording-23 action=ready_on_final",
                     "recovery family=recording-25 action=skip reason=zero_length_output"}));

  std::sort(p.postpasses.begin(), p.postpasses.end());
  EXPECT_EQ(p.postpasses, (Strings{path("recording-20.wav"), path("recording-21.wav")}));
  // One event for the whole folder. A first failed attempt sends none, as the test with a helper
  // that cannot start shows.
  EXPECT_EQ(p.bare_events("vantor-recovery-failed"), 1u);

  Strings names;
  // The iteration order of a directory is unspecified, hence the sort before comparing.
  for (const auto& e : fs::directory_iterator(p.recordings)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // Families 5 and 6 are left as one merged file each, and family 8 keeps both tracks because its
  // merge failed.
  EXPECT_EQ(names,
            (Strings{"drafts.json", "drafts.json.lock", "recording-12-16k.wav", "recording-20.wav",
                     "recording-21.wav", "recording-22.wav", "recording-23-aec3-vad-16k.flac",
                     "recording-23.wav", "recording-24.wav", "recording-25.wav", "recording-26.wav",
                     "recording-5.wav", "recording-6.wav", "recording-78.mp3",
                     "recording-8.mic.caf", "recording-8.sys.caf"}));
  auto merged = fixtures::read_pcm16(path("recording-6.wav"));
  EXPECT_EQ(merged.channels, 2);
  EXPECT_EQ(merged.frames(), 9600u);

  // The folder's path is replaced by a marker, so the golden text does not depend on where the
  // test runs.
  const std::string got =
      replace_all(read_text(p.at("drafts.json")), p.recordings.string(), "@DIR@");
  // With the variable set, the golden file is rewritten first and the comparison below reads the
  // new text. The temporary stream closes at the end of this statement, so the text is on disk by
  // then.
  if (std::getenv("VANTOR_UPDATE_GOLDEN")) std::ofstream(RECOVERY_GOLDEN) << got;
  EXPECT_EQ(got, read_text(RECOVERY_GOLDEN));
}

TEST(RecoveryScan, WithoutARecordingsFolderNothingHappens) {
  Program p;
  recovery::run_recovery_scan(*p.app);
  // This prefix also covers targets below vantor::capture, so it is wider than the exact match in
  // recovery_lines.
  for (const auto& r : p.logs->records()) EXPECT_NE(r.target.rfind("vantor::capture", 0), 0u);
  EXPECT_FALSE(fs::exists(p.recordings));
}

TEST(RecoveryScan, WithoutThePostpassFlagAnInterruptedDraftBecomesReadyOnTheRaw) {
  Program p;
  fs::create_directories(p.recordings);
  // Replaces the hook set by Program, so every flag now reads as off. This must happen before the
  // scan asks for it.
  recording::capture_link(*p.app).hooks.perf_flag = [](std::string_view) { return false; };
  p.seed({draft("draft-1", p.at("recording-1.wav").string(), drafts::DraftStatus::Processing)});
  write_raw(p.at("recording-1.wav"), 4800);
  recovery::run_recovery_scan(*p.app);
  auto list = p.store().snapshot();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].status, drafts::DraftStatus::Ready);
  EXPECT_EQ(list[0].path, p.at("recording-1.wav").string());
  // This path is silent: the draft changes, but the scan logs no recovery line for it.
  EXPECT_TRUE(p.recovery_lines().empty());
  EXPECT_TRUE(p.postpasses.empty());
}

TEST(FinalizeFamily, AHelperThatCannotStartCountsAFailureOnANewDraft) {
  // The process cannot be started, so there is no exit code to judge and the reason is "spawn".
  Program p("/nonexistent/vantor-capture");
  fs::create_directories(p.recordings);
  auto out = recovery::finalize_family(*p.app, "recording-3", p.at("recording-3.wav"));
  EXPECT_FALSE(out);
  auto list = p.store().snapshot();
  ASSERT_EQ(list.size(), 1u);
  // Nothing was seeded, so finalize_family adds a draft for the path itself and counts the failure
  // there. The id is compared as a literal, so what it is built from has to be the same on each
  // run.
  EXPECT_EQ(list[0].id, "draft-1767225600000-0");
  EXPECT_EQ(list[0].status, drafts::DraftStatus::Recording);
  EXPECT_EQ(list[0].recovery_attempts, 1u);
  EXPECT_EQ(list[0].path, p.at("recording-3.wav").string());
  EXPECT_EQ(p.recovery_lines(),
            Strings{"recovery_finalize_failed family=recording-3 attempt=1 reason=spawn"});
  // The failure is logged and counted, but after one attempt the page is not told.
  EXPECT_EQ(p.bare_events("vantor-recovery-failed"), 0u);
}

TEST(FinalizeFamily, ASuccessMakesTheDraftReadyAndAnswersThePath) {
  Program p;
  fs::create_directories(p.recordings);
  // Starts with one failed attempt, so that the reset to 0 on success can be seen.
  p.seed({draft("draft-4", p.at("recording-4.wav").string(), drafts::DraftStatus::Recording, 1)});
  // The tracks differ in length. The expected duration of 1.0 s is 48000 samples at 48 kHz, so the
  // longer track sets the length and the shorter one does not cut it.
  write_track(p.at("recording-4.mic.caf"), 48000, 10);
  write_track(p.at("recording-4.sys.caf"), 24000, 20);
  auto out = recovery::finalize_family(*p.app, "recording-4", p.at("recording-4.wav"));
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, p.at("recording-4.wav").string());
  auto list = p.store().snapshot();
  EXPECT_EQ(list[0].status, drafts::DraftStatus::Ready);
  EXPECT_EQ(list[0].recovery_attempts, 0u);
  EXPECT_FLOAT_EQ(list[0].duration_s, 1.0f);
  EXPECT_TRUE(p.recovery_lines().empty());
  // The tracks go once the merged output has been accepted.
  EXPECT_FALSE(fs::exists(p.at("recording-4.mic.caf")));
}

struct Classify {
  const char* name;
  // Empty when the process ended without an exit code, as when it was killed.
  std::optional<int> code;
  int file;  // 0 none, 1 playable, 2 header only, 3 unplayable header with audio after it
  recovery::FinalizeOutcome outcome;
};

class FinalizeClassification : public ::testing::TestWithParam<Classify> {};

// The exit code is judged first. Code 0 lets the file decide, code 3 means there was nothing to
// recover and gives Skip, and code 2 or no code gives ExitCode even though a playable file is
// there.
TEST_P(FinalizeClassification, ExitCodeAndOutputDecide) {
  const auto& c = GetParam();
  fixtures::TempDir dir;
  const std::string out = dir.file("recording-1.wav");
  fixtures::WavSpec spec;
  if (c.file == 1) fixtures::write_stereo16(out, 48000, {1, 2, 3}, {4, 5, 6});
  // No samples at all, so code 0 with this file is a Skip and not a failure.
  if (c.file == 2) fixtures::write_wav(out, spec, {});
  if (c.file == 3) {
    spec.rate = 0;  // no duration can be read, but the samples are there
    fixtures::write_wav(out, spec, {1, 2, 3, 4});
  }
  EXPECT_EQ(recovery::classify_finalize(c.code, out), c.outcome);
}

using O = recovery::FinalizeOutcome;
// The last argument turns the name field into the test's suffix, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, FinalizeClassification,
                         ::testing::Values(Classify{"playable", 0, 1, O::Success},
                                           Classify{"missing", 0, 0, O::NoOutput},
                                           Classify{"header_only", 0, 2, O::Skip},
                                           Classify{"audio_without_duration", 0, 3, O::Unplayable},
                                           Classify{"empty_recovery", 3, 0, O::Skip},
                                           Classify{"merge_failed", 2, 1, O::ExitCode},
                                           Classify{"killed", std::nullopt, 1, O::ExitCode}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinalizeFamily, AnUnplayableOutputWithAudioIsKeptAndCountedAsAFailure) {
  // The helper says it wrote the output, but it cannot be played: keep it, the tracks are gone.
  Program p("/bin/true");
  fs::create_directories(p.recordings);
  fixtures::WavSpec spec;
  spec.rate = 0;
  // Written before the call because /bin/true writes nothing: the step then sees exit code 0
  // together with this file. Rate 0 makes the duration unreadable although four samples follow.
  fixtures::write_wav(p.at("recording-9.wav").string(), spec, {1, 2, 3, 4});
  auto out = recovery::finalize_family(*p.app, "recording-9", p.at("recording-9.wav"));
  EXPECT_FALSE(out);
  EXPECT_TRUE(fs::exists(p.at("recording-9.wav")));
  EXPECT_EQ(p.recovery_lines(), Strings{"recovery_finalize_failed family=recording-9 attempt=1 "
                                        "reason=unplayable_output"});
}

}  // namespace
