// The shipped binary's command line and recovery mode, run as a process.
#include <gtest/gtest.h>

#include <filesystem>

#include "child_process.hpp"
#include "stereo_wav.hpp"

using namespace vantor::capture::testing;
namespace fs = std::filesystem;

namespace {

// The macro must expand to a string at build time; each ChildProcess in these tests starts the
// program at this path.
const std::string kHelper = VANTOR_CAPTURE_BINARY;

struct Outcome {
  int code;
  std::string out, err;
};

// Closes stdin before waiting, so a child that reads commands meets end of input instead of
// holding up wait_exit. The output is collected after the exit, so callers compare the finished
// text.
Outcome run_helper(const std::vector<std::string>& args, const std::string& cwd) {
  ChildProcess p(kHelper, args, {}, cwd);
  p.close_stdin();
  int code = p.wait_exit();
  return {code, p.out(), p.err()};
}

bool dir_is_empty(const fs::path& p) {
  return fs::is_empty(p);
}

}  // namespace

TEST(CommandLine, RefusalsWriteOneLineAndTouchNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // The table also fixes which refusal wins. Arguments are judged left to right: --bogus before
  // --voice-processing reports the unknown argument, the reverse order reports the unsupported
  // one. Either beats a missing --out, which is reported when the list has no other fault. An
  // argument is echoed when it starts with two dashes; "-x", "-" and "" get the line without it.
  const Case cases[] = {
      {{}, "ERROR args --out <path> is required"},
      {{"--out", "a.wav", "--out"}, "ERROR args --out <path> is required"},
      {{"--out", ""}, "ERROR args --out <path> is required"},
      {{"--keep-temps", "--wav"}, "ERROR args --out <path> is required"},
      {{"--out", "a.wav", "--bogus", "--voice-processing"}, "ERROR args unknown argument --bogus"},
      {{"--"}, "ERROR args unknown argument --"},
      {{"-x"}, "ERROR args unexpected argument"},
      {{"x"}, "ERROR args unexpected argument"},
      {{""}, "ERROR args unexpected argument"},
      {{"--out", "a.wav", "-"}, "ERROR args unexpected argument"},
      {{"--finalize-temps", "--voice-processing", "--out", "a.wav"},
       "ERROR unsupported voice processing is not supported on Windows"},
      {{"--OUT", "a.wav"}, "ERROR args unknown argument --OUT"},
      {{"--Mic-Only", "--out", "a.wav"}, "ERROR args unknown argument --Mic-Only"},
      {{"--out=a.wav"}, "ERROR args unknown argument --out=a.wav"},
      {{"--voice-processing", "--bogus"},
       "ERROR unsupported voice processing is not supported on Windows"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto r = run_helper(c.args, dir.path().string());
    EXPECT_EQ(r.code, 2) << c.line;
    EXPECT_EQ(r.out, c.line + "\n");
    EXPECT_EQ(r.err, "") << c.line;
    EXPECT_TRUE(dir_is_empty(dir.path())) << c.line;
  }
}

TEST(CommandLine, OutTakesTheNextArgumentWhateverItIs) {
  // "--out --mic-only" names the output "--mic-only"; recovery then looks for its tracks.
  TempDir dir;
  // The no_temps line proves that --mic-only was taken as the path: read as a flag, it would leave
  // --out without a value and give the args error instead.
  auto r = run_helper({"--finalize-temps", "--out", "--mic-only"}, dir.path().string());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "ERROR no_temps no temp tracks to finalize\n");
  EXPECT_TRUE(dir_is_empty(dir.path()));
}

TEST(Recovery, NoTemporaryTracks) {
  TempDir dir;
  auto r = run_helper({"--finalize-temps", "--out", dir / "recording-1.wav"}, dir.path().string());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "ERROR no_temps no temp tracks to finalize\n");
  EXPECT_TRUE(dir_is_empty(dir.path()));
}

TEST(Recovery, MergesWhatIsThereAndDeletesTheTracks) {
  struct Case {
    bool mic, sys;
    std::vector<std::string> extra;
  };
  // The extra flags must not change recovery: --keep-temps still deletes the merged tracks, and
  // --mic-only still merges a system track.
  const Case cases[] = {
      {true, true, {}},
      {true, false, {"--keep-temps"}},
      {false, true, {"--mic-only"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string out = dir / "recording-7.wav";
    if (c.mic) write_temp_track(dir / "recording-7.mic.caf", {1000, 2000, 3000});
    if (c.sys) write_temp_track(dir / "recording-7.sys.caf", {-5, -6, -7, -8});
    std::vector<std::string> args = {"--finalize-temps", "--out", out};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = run_helper(args, dir.path().string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "STATUS stopped " + out + "\n");
    EXPECT_FALSE(fs::exists(dir / "recording-7.mic.caf"));
    EXPECT_FALSE(fs::exists(dir / "recording-7.sys.caf"));
    auto w = StereoWav::load(out);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 48000u);
    // The longer track sets the length: 4 frames when the system track exists, otherwise the mic's
    // 3. Each frame takes 4 bytes, two channels of 16 bits, so the data size is 16 or 12.
    const size_t frames = c.sys ? 4 : 3;
    EXPECT_EQ(w.data_size, frames * 4);
    // Zeros fill the end of the shorter track, so the mic reads 1000, 2000, 3000, 0 beside four
    // system samples. A track that is absent gives a channel of zeros.
    auto padded = [&](std::vector<int16_t> v) {
      v.resize(frames, 0);
      return v;
    };
    EXPECT_EQ(w.left, c.mic ? padded({1000, 2000, 3000}) : padded({}));
    EXPECT_EQ(w.right, c.sys ? padded({-5, -6, -7, -8}) : padded({}));
  }
}

TEST(Recovery, EmptyTracksEndWithExitThreeAndNoFiles) {
  TempDir dir;
  const std::string out = dir / "recording-9";  // no extension: ".mic.caf" is appended
  write_temp_track(out + ".mic.caf", {});
  // Ten zero bytes hold no audio, and the run must treat them like the track without samples
  // above: exit code 3, not 2, and both files removed.
  write_bytes(out + ".sys.caf", std::vector<uint8_t>(10, 0));
  auto r = run_helper({"--finalize-temps", "--out", out}, dir.path().string());
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.out, "ERROR empty_recovery interleave produced no audio frames\n");
  EXPECT_TRUE(dir_is_empty(dir.path()));
}

TEST(Recovery, AnUnreadableTrackFailsAndKeepsTheTracks) {
  TempDir dir;
  const std::string out = dir / "recording-3.wav";
  // A directory at the track's path exists but cannot be read as a file, which fails for any user,
  // even one whom file permissions would not stop.
  fs::create_directory(dir / "recording-3.mic.caf");
  write_temp_track(dir / "recording-3.sys.caf", {1, 2});
  auto r = run_helper({"--finalize-temps", "--out", out}, dir.path().string());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "ERROR finalize_failed merge failed (IsADirectory)\n");
  // The readable track must survive a failed merge, since it is still the only copy of that audio.
  EXPECT_TRUE(fs::exists(dir / "recording-3.sys.caf"));
  EXPECT_FALSE(fs::exists(out));
}

TEST(CommandLine, TheShippedProgramIgnoresTestScripts) {
  // Only the test build reads audio scripts: the real program goes to the audio server, here
  // one that does not exist.
  TempDir dir;
  write_bytes(dir / "script.txt", {'m', 'i', 'c', '\n'});
  ChildProcess p(kHelper, {"--out", dir / "recording-1.wav"},
                 {{"VANTOR_CAPTURE_SCRIPT", dir / "script.txt"},
                  {"VANTOR_CAPTURE_TIME_SCALE", "50"},
                  {"PULSE_SERVER", "unix:" + (dir / "no-server")},
                  {"PULSE_CLIENTCONFIG", "/dev/null"}});
  p.close_stdin();
  EXPECT_EQ(p.wait_exit(), 2);
  const std::string out = p.out();
  // rfind with position 0 tests for a prefix, which leaves the error code after "0x" open.
  EXPECT_EQ(out.rfind("STATUS starting\nERROR engine_start mic start failed (0x", 0), 0u) << out;
  EXPECT_EQ(std::vector<std::string>{"script.txt"}, [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }());
}
