/*
 * Checks the stage that turns a WAV into a FLAC and decides which of the two files becomes the
 * output. Some tests run the default encoder on real audio; others pass in a fake one that writes
 * just a header with a chosen length, or that fails. The returned path, the reported lines and the
 * files left in the directory together show the decision.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_fixtures.hpp"
#include "postpass/flac_stage.hpp"

namespace {

using vantor::postpass::PostpassReporter;
using vantor::postpass::run_flac_stage;

// Collects what the stage reports. The reporter's callback holds this object's address, so a
// Harness must stay where it was built.
struct Harness {
  std::vector<std::string> lines;
  PostpassReporter reporter{[this](const std::string& l) { lines.push_back(l); },
                            std::make_shared<vantor::FakeClock>(), vantor::Clock::Steady{}};
};

// A stand-in encoder writing a STREAMINFO header that claims `secs` seconds at 16 kHz.
vantor::postpass::FlacEncoder fake_encoder(uint64_t total) {
  return [total](const std::string&, const std::string& flac) -> vantor::Status {
    std::string h = "fLaC";
    // The last-block flag with type 0, then a length of 0x22 = 34 bytes: 10 + 3 + 1 + 4 + 16
    // below. The explicit lengths keep the zero bytes, at which a plain literal would end.
    h += std::string("\x80\x00\x00\x22", 4) + std::string(10, '\0');
    h += std::string("\x03\xe8\x02", 3);  // 16,000 Hz, stereo
    // The high four bits finish the sample size, stored as 16 - 1 = 15; the low four are the top
    // of the 36-bit sample count, whose other 32 bits follow, high byte first.
    h.push_back(static_cast<char>(0xF0 | ((total >> 32) & 0xF)));
    for (int s = 24; s >= 0; s -= 8) h.push_back(static_cast<char>((total >> s) & 0xFF));
    h += std::string(16, '\0');
    std::ofstream(flac, std::ios::binary) << h;
    return {};
  };
}

TEST(FlacStage, CompressibleWavBecomesTheOutput) {
  fixtures::TempDir dir;
  const auto x = fixtures::to_i16(fixtures::speech_like(16000 * 5, 16000, 0.3f, 4));
  fixtures::write_stereo16(dir.file("r-16k.wav"), 16000, x, x);
  Harness h;
  EXPECT_EQ(run_flac_stage(dir.file("r-16k.wav"), h.reporter), dir.file("r-16k.flac"));
  EXPECT_TRUE(h.lines.empty());
}

TEST(FlacStage, AFlacNotSmallerThanItsWavIsDeletedSilently) {
  fixtures::TempDir dir;
  // Full-scale white noise does not compress: the frames carry it verbatim plus their headers.
  const auto x = fixtures::to_i16(fixtures::noise(16000 * 2, 1.0f, 4));
  const auto y = fixtures::to_i16(fixtures::noise(16000 * 2, 1.0f, 5));
  fixtures::write_stereo16(dir.file("r.wav"), 16000, x, y);
  Harness h;
  EXPECT_EQ(run_flac_stage(dir.file("r.wav"), h.reporter), dir.file("r.wav"));
  EXPECT_TRUE(h.lines.empty());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"r.wav"}));
}

TEST(FlacStage, DurationMismatchAndEncoderFailureKeepTheWav) {
  fixtures::TempDir dir;
  // 64,000 values over two channels are 32,000 frames. The fake FLAC is 42 bytes long, so its size
  // never speaks against it and the duration decides.
  fixtures::write_wav(dir.file("r.wav"), {2, 16000, 16, false, {}}, std::vector<int32_t>(64000, 0));
  Harness h;
  // 2.0 s of WAV: 2.05 s of FLAC passes, 2.2 s does not.
  EXPECT_EQ(run_flac_stage(dir.file("r.wav"), h.reporter, fake_encoder(32000 + 800)),
            dir.file("r.flac"));
  // Clears the accepted FLAC, so the directory check at the end sees what the failing runs leave.
  std::filesystem::remove(dir.file("r.flac"));
  EXPECT_EQ(run_flac_stage(dir.file("r.wav"), h.reporter, fake_encoder(32000 + 3200)),
            dir.file("r.wav"));
  const std::string long_message(200, 'x');
  EXPECT_EQ(run_flac_stage(dir.file("r.wav"), h.reporter,
                           [&](const std::string&, const std::string& f) -> vantor::Status {
                             // The encoder leaves a file behind when it fails; the stage has to
                             // delete it.
                             std::ofstream(f) << "partial";
                             return vantor::error(long_message);
                           }),
            dir.file("r.wav"));
  // Two lines for three runs: the accepted one reports nothing. The 200-character message arrives
  // cut to 120.
  EXPECT_EQ(h.lines, (std::vector<std::string>{
                         "ERROR flac_failed flac_duration_mismatch wav=2.000 flac=2.200",
                         "ERROR flac_failed flac_encode_failed " + std::string(120, 'x')}));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"r.wav"}));
}

TEST(FlacStage, AWavWithoutDurationKeepsItsFlac) {
  fixtures::TempDir dir;
  fixtures::write_wav(dir.file("r.wav"), {2, 0, 16, false, {}}, std::vector<int32_t>(64000, 0));
  Harness h;
  // 999999 samples at 16 kHz are about 62 s, yet the FLAC is kept: a WAV with rate 0 gives no
  // duration to compare with.
  EXPECT_EQ(run_flac_stage(dir.file("r.wav"), h.reporter, fake_encoder(999999)),
            dir.file("r.flac"));
}

TEST(FlacStage, MessagesAreCutAt120CharactersNotBytes) {
  std::string text;
  for (int i = 0; i < 130; ++i) text += "\xc3\xa9";  // e-acute, two bytes each
  // 120 characters of two bytes are 240 bytes; a cut at 120 bytes would keep just 60 of them.
  EXPECT_EQ(vantor::postpass::utf8_prefix(text, 120), text.substr(0, 240));
  EXPECT_EQ(vantor::postpass::utf8_prefix("short", 120), "short");
}

}  // namespace
