#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "dsp/samples.hpp"
#include "test_files.hpp"
#include "wav/track_writer.hpp"

using namespace vantor::capture;
using namespace vantor::capture::testing;

namespace {

struct WriterRig {
  TempDir dir;
  int out_fd = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err_fd = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Console console{out_fd, err_fd};
  ScaledClock clock{1000.0};
  SharedState shared{0, clock, console};
  std::string track = dir / "t.mic.caf";
  WriterPace pace;

  ~WriterRig() {
    ::close(out_fd);
    ::close(err_fd);
  }

  WriterSummary run(std::vector<CapturedBlock> blocks) {
    auto file = OutputFile::create_wav(track, 1);
    EXPECT_TRUE(file.ok());
    auto [tx, rx] = make_channel<CapturedBlock>();
    for (auto& b : blocks) tx.send(std::move(b));
    tx.reset();
    return run_track_writer(std::move(rx), std::move(file.value()), shared, TrackKind::Mic, pace);
  }
  std::string out() { return read_text(dir / "stdout"); }
  std::string err() { return read_text(dir / "stderr"); }
};

CapturedBlock block(std::optional<int64_t> ts, size_t n, float v, uint64_t epoch = 0,
                    bool disc = false) {
  return CapturedBlock{ts, std::vector<float>(n, v), epoch, disc};
}

}  // namespace

TEST(TrackWriter, PlacesBlocksAndKeepsTheHeaderCurrent) {
  WriterRig rig;
  auto summary = rig.run({block(5'000'000, 480, 0.5f, 0, true), block(5'100'000, 480, 0.25f),
                          block(5'500'000, 480, -0.5f, 1)});
  EXPECT_TRUE(summary.has_position);
  EXPECT_EQ(summary.next_position, 5'600'000);
  // 24,000 zeros, two blocks back to back, 1,440 zeros across the paused span, the last block.
  EXPECT_EQ(summary.frames, 24'000u + 960u + 1'440u + 480u);
  EXPECT_TRUE(rig.shared.audio_written.load());
  auto b = read_bytes(rig.track);
  EXPECT_EQ(u32_at(b, 40), summary.frames * 2);
  auto s = samples_of(b);
  ASSERT_EQ(s.size(), summary.frames);
  EXPECT_EQ(s[23'999], 0);
  EXPECT_EQ(s[24'000], 16384);
  EXPECT_EQ(s[24'480], 8192);
  EXPECT_EQ(s[24'960], 0);
  EXPECT_EQ(s[24'960 + 1'440], -16384);
  EXPECT_EQ(rig.out(), "");
}

// The writer keeps the pace figures its sender wakes it by: what it took is no longer pending,
// and the room is what its file buffer still takes (here 44 header bytes, then the samples).
TEST(TrackWriter, KeepsThePaceFiguresItsSenderWakesItBy) {
  WriterRig rig;
  rig.pace.pending.store(480 + 960);
  rig.run({block(0, 480, 0.5f, 0, true), block(100'000, 960, 0.25f)});
  EXPECT_EQ(rig.pace.pending.load(), 0);
  EXPECT_EQ(rig.pace.room.load(), static_cast<int64_t>((kFileBufferBytes - 44 - 2 * 1440) / 2));
}

// The buffers the writer has written go back to the capture thread as they are, up to a bound,
// so that steady capture allocates nothing.
TEST(TrackWriter, HandsBackTheBuffersItWrote) {
  WriterRig rig;
  std::vector<CapturedBlock> blocks;
  std::vector<const float*> sent;
  const size_t count = WriterPace::kMaxSpareBuffers + 5;
  for (size_t i = 0; i < count; ++i) {
    blocks.push_back(block(static_cast<int64_t>(i) * 100'000, 480, 0.5f, 0, i == 0));
    sent.push_back(blocks.back().samples.data());
  }
  auto summary = rig.run(std::move(blocks));
  EXPECT_EQ(summary.frames, count * 480);
  std::vector<std::vector<float>> back;
  rig.pace.take_spares(back);
  ASSERT_EQ(back.size(), WriterPace::kMaxSpareBuffers);
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].data(), sent[i]) << i;
    EXPECT_GE(back[i].capacity(), 480u) << i;
  }
  rig.pace.take_spares(back);
  EXPECT_EQ(back.size(), WriterPace::kMaxSpareBuffers);

  // A taker that still holds spares takes only what brings it to the limit; the rest are freed,
  // not kept for later.
  std::vector<std::vector<float>> held(WriterPace::kMaxSpareBuffers - 2);
  for (int i = 0; i < 5; ++i) rig.pace.give_back(std::vector<float>(480));
  rig.pace.take_spares(held);
  EXPECT_EQ(held.size(), WriterPace::kMaxSpareBuffers);
  std::vector<std::vector<float>> later;
  rig.pace.take_spares(later);
  EXPECT_TRUE(later.empty());
}

TEST(WriterPace, WakesTheWriterOnceThePendingSamplesFillItsRoom) {
  struct Case {
    int64_t room, pending, samples;
    bool wake;
  };
  const Case cases[] = {
      {1000, 0, 999, false},  {1000, 0, 1000, true}, {1000, 600, 300, false},
      {1000, 600, 400, true}, {0, 0, 1, true},       {32768, 4800, 4800, false},
  };
  for (const auto& c : cases) {
    WriterPace pace;
    pace.room.store(c.room);
    pace.pending.store(c.pending);
    EXPECT_EQ(pace.sent(c.samples), c.wake) << c.room << " " << c.pending << " " << c.samples;
    EXPECT_EQ(pace.pending.load(), c.pending + c.samples);
  }
}

TEST(TrackWriter, NoBlockGivesAnEmptyTrack) {
  WriterRig rig;
  auto summary = rig.run({});
  EXPECT_FALSE(summary.has_position);
  EXPECT_EQ(summary.frames, 0u);
  EXPECT_FALSE(rig.shared.audio_written.load());
  auto b = read_bytes(rig.track);
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(u32_at(b, 40), 0u);
}

TEST(TrackWriter, DiskErrorsAreReportedOnceAndTheTrackStaysAligned) {
  WriterRig rig;
  std::vector<CapturedBlock> blocks;
  // Big blocks go straight to the file, so each one meets the limit.
  for (int i = 0; i < 12; ++i) {
    blocks.push_back(block(i * samples_to_ticks(40'001), 40'001, 0.1f * (i % 3), 0, i == 0));
  }
  WriterSummary summary;
  {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = 44 + 2 * 40'001 + 777;  // the second block fails inside a sample
    setrlimit(RLIMIT_FSIZE, &lim);
    summary = rig.run(std::move(blocks));
    setrlimit(RLIMIT_FSIZE, &old);
  }
  EXPECT_EQ(rig.out(), "ERROR disk_write_failed\n");
  const std::string err = rig.err();
  size_t lines = 0;
  for (size_t at = 0; (at = err.find("[vantor-capture] mic write error (FileTooLarge)\n", at)) !=
                      std::string::npos;
       ++at) {
    ++lines;
  }
  EXPECT_EQ(lines, 11u);
  EXPECT_EQ(summary.frames, 40'001u);
  auto size = std::filesystem::file_size(rig.track);
  EXPECT_EQ(size, 44u + 2 * 40'001u);
}
