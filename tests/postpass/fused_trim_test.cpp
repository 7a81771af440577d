/*
 * Drives the combined trim and resample step into each of its listed failures, and checks that it
 * returns the right code and leaves the directory as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fixtures.hpp"
#include "postpass/fused_trim.hpp"

namespace {

namespace fs = std::filesystem;
using vantor::postpass::fused_trim_resample;

// Builds a plan that keeps every 480-frame window except those in [from, to); to must not exceed
// windows.
vantor::trim::TrimPlan plan_dropping(size_t windows, size_t from, size_t to) {
  vantor::trim::TrimPlan p;
  p.window = 480;
  p.keep.assign(windows, true);
  for (size_t i = from; i < to; ++i) p.keep[i] = false;
  p.dropped = to - from;
  return p;
}

TEST(FusedTrim, EveryFailureReturnsItsCodeAndLeavesNoOutput) {
  struct Case {
    const char* code;
    std::function<void(const std::string& in, fixtures::TempDir&)> make;
    uint64_t size_limit = 0;
  };
  auto noise_input = [](const std::string& in, uint32_t rate, size_t secs) {
    const auto x = fixtures::to_i16(fixtures::noise(rate * secs, 0.3f, 3));
    fixtures::write_stereo16(in, rate, x, x);
  };
  std::vector<Case> cases = {
      {"fused_open_failed", [](const std::string&, fixtures::TempDir&) {}},
      {"fused_unsupported_input",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 16000, 1); }},
      {"resample_create_failed",
       [&](const std::string& in, fixtures::TempDir& dir) {
         noise_input(in, 48000, 1);
         // A directory that already has the output's name makes creating the file fail.
         fs::create_directory(dir.file("in-vad-16k.wav"));
       }},
      {"fused_read_failed",
       [&](const std::string& in, fixtures::TempDir&) {
         // The header declares 400,000 bytes but 6,000 follow, so reading runs out early.
         fixtures::write_wav(in, {2, 48000, 16, false, 400000}, std::vector<int32_t>(3000, 5));
       }},
      {"resample_write_failed",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 48000, 20); }, 100'000},
      {"resample_finalize_failed",
       [&](const std::string& in, fixtures::TempDir&) { noise_input(in, 48000, 1); }, 1000},
  };
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const std::string in = dir.file("in.wav");
    // The input is written before the size limit is set, as the limit would cut it short too.
    c.make(in, dir);
    const auto before = dir.names();
    vantor::Result<std::string> r = std::string();
    {
      // The inner scope lifts the limit before the checks run.
      std::optional<fixtures::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      r = fused_trim_resample(in, dir.file("in-vad.wav"), plan_dropping(10, 2, 5));
    }
    ASSERT_FALSE(r.ok()) << c.code;
    EXPECT_EQ(r.code(), c.code);
    // Equal listings mean that partial output is gone and the input is still there.
    EXPECT_EQ(dir.names(), before) << c.code;
  }
}

}  // namespace
