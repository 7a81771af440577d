/*
 * Follows WAV data from the header bytes through buffered file output and temporary tracks to the
 * stereo merge, mostly by reading the finished files back. Disk failures are provoked by a
 * FileSizeLimit held in an inner scope, so the writes after that scope run without the limit and
 * show what the failure left behind. The merge tests build their inputs with write_temp_track and
 * compare interleaved samples, left first.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "test_files.hpp"
#include "wav/header.hpp"
#include "wav/merge.hpp"
#include "wav/output_file.hpp"
#include "wav/temp_track_reader.hpp"

using namespace vantor::capture;
using namespace vantor::capture::testing;

TEST(WavHeader, FieldsForMonoAndStereo) {
  for (uint16_t ch : {1, 2}) {
    auto h = wav_header(ch, 1000);
    std::vector<uint8_t> b(h.begin(), h.end());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size counts everything after its own first 8 bytes: 36 more header bytes plus 1000
    // of data.
    EXPECT_EQ(u32_at(b, 4), 1036u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32_at(b, 16), 16u);
    EXPECT_EQ(u16_at(b, 20), 1u);
    EXPECT_EQ(u16_at(b, 22), ch);
    EXPECT_EQ(u32_at(b, 24), 48000u);
    EXPECT_EQ(u32_at(b, 28), 96000u * ch);
    EXPECT_EQ(u16_at(b, 32), 2u * ch);
    EXPECT_EQ(u16_at(b, 34), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32_at(b, 40), 1000u);
  }
  // 4 GiB of data does not fit a 32-bit field. The data size stops at 0xFFFFFFFF - 36 =
  // 0xFFFFFFDB, so the RIFF size, 36 larger, ends at 0xFFFFFFFF and does not wrap.
  auto big = wav_header(2, 0x1'0000'0000ULL);
  std::vector<uint8_t> b(big.begin(), big.end());
  EXPECT_EQ(u32_at(b, 40), 0xFFFFFFDBu);
  EXPECT_EQ(u32_at(b, 4), 0xFFFFFFFFu);
}

TEST(OutputFile, CreatedPrivateWithHeaderAndSizesOnRewrite) {
  TempDir dir;
  const auto path = dir / "t.wav";
  {
    auto f = OutputFile::create_wav(path, 1);
    ASSERT_TRUE(f.ok());
    std::vector<uint8_t> data(100'000, 7);  // larger than the buffer: written through
    ASSERT_TRUE(f.value().write(data).ok());
    ASSERT_TRUE(f.value().write(std::vector<uint8_t>(10, 1)).ok());
    ASSERT_TRUE(f.value().rewrite_header(1, 100'010).ok());
    // Rewriting the header must leave the write position at the end, or these two bytes would land
    // elsewhere. They also show that the size field changes only on a rewrite: it stays at 100,010
    // while the file holds 100,012 data bytes.
    ASSERT_TRUE(f.value().write(std::vector<uint8_t>(2, 9)).ok());
    f.value().close();
  }
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto b = read_bytes(path);
  ASSERT_EQ(b.size(), 44u + 100'012u);
  EXPECT_EQ(u32_at(b, 40), 100'010u);
  EXPECT_EQ(b[44], 7);
  EXPECT_EQ(b[44 + 100'000], 1);
  EXPECT_EQ(b.back(), 9);
}

// The file-size limit makes the kernel write part of a piece and then fail, the way a disk
// that fills up does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process; once ignored, the write fails with an error that the
    // code under test can report.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again in the destructor.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST(OutputFile, AFailedPartialWriteLeavesOnlyWholeSamples) {
  TempDir dir;
  const auto path = dir / "t.wav";
  auto f = OutputFile::create_wav(path, 1);
  ASSERT_TRUE(f.ok());
  std::vector<uint8_t> first(70'000);
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i);
  {
    FileSizeLimit limit(44 + 1001);  // odd: the write stops inside a sample
    auto st = f.value().write(first);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().kind, "FileTooLarge");
    EXPECT_EQ(std::filesystem::file_size(path) % 2, 0u);
  }
  // Once the disk has room again, later samples follow the last whole write exactly.
  std::vector<uint8_t> next = {0x11, 0x22, 0x33, 0x44};
  ASSERT_TRUE(f.value().write(next).ok());
  f.value().close();
  auto b = read_bytes(path);
  // Just the header and the four new bytes remain: the failed 70,000-byte block is gone as a
  // whole, including what the kernel had accepted of it.
  ASSERT_EQ(b.size(), 44u + 4u);
  EXPECT_EQ(b[44], 0x11);
  EXPECT_EQ(b[47], 0x44);
}

TEST(OutputFile, AFailedFlushKeepsTheBufferForTheNextTry) {
  TempDir dir;
  const auto path = dir / "t.wav";
  auto f = OutputFile::create_wav(path, 1);
  ASSERT_TRUE(f.ok());
  std::vector<uint8_t> a(60'000, 0xAA), b(10'000, 0xBB);
  ASSERT_TRUE(f.value().write(a).ok());  // buffered
  {
    FileSizeLimit limit(1001);
    EXPECT_FALSE(f.value().write(b).ok());  // needs a flush, which fails half-way
    // The header was still in the buffer too, so undoing the partial flush takes the file back to
    // zero bytes, not to 44.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
  // The caller sends b again because its write failed, while a is still buffered. The total of
  // 70,000 shows that neither was lost or stored twice.
  ASSERT_TRUE(f.value().write(b).ok());
  f.value().close();
  auto bytes = read_bytes(path);
  ASSERT_EQ(bytes.size(), 44u + 70'000u);
  EXPECT_EQ(bytes[44], 0xAA);
  EXPECT_EQ(bytes[44 + 60'000], 0xBB);
}

TEST(TempTrackReader, MissingShortAndOddFiles) {
  TempDir dir;
  // A missing track is a success without a reader, unlike a directory at that path, which is an
  // error.
  auto missing = open_temp_track(dir / "none.caf", std::nullopt);
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing.value().has_value());

  // Shorter than the 44-byte header, the file still opens, but it yields no samples.
  write_bytes(dir / "short.caf", std::vector<uint8_t>(30, 1));
  auto shortr = open_temp_track(dir / "short.caf", std::nullopt);
  ASSERT_TRUE(shortr.ok() && shortr.value().has_value());
  std::vector<float> out;
  ASSERT_TRUE(shortr.value()->read_samples(out).ok());
  EXPECT_TRUE(out.empty());

  std::vector<uint8_t> odd(44 + 5, 0);
  odd[44] = 0x00;
  odd[45] = 0x40;  // 16384
  odd[48] = 0x7F;  // lone last byte
  write_bytes(dir / "odd.caf", odd);
  auto oddr = open_temp_track(dir / "odd.caf", std::nullopt);
  ASSERT_TRUE(oddr.ok());
  ASSERT_TRUE(oddr.value()->read_samples(out).ok());
  // Bytes 0x00 0x40 are 16384 in little-endian order, and 16384 / 32768 = 0.5. The next two bytes
  // give 0, and the fifth has no partner and is dropped.
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.0f}));

  std::filesystem::create_directory(dir / "dir.caf");
  auto d = open_temp_track(dir / "dir.caf", std::nullopt);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error().kind, "IsADirectory");
}

TEST(TempTrackReader, YieldsFullChunksUntilTheEnd) {
  TempDir dir;
  std::vector<int16_t> s(20'000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(i);
  write_temp_track(dir / "a.caf", s);
  auto r = open_temp_track(dir / "a.caf", std::nullopt);
  ASSERT_TRUE(r.ok());
  std::vector<size_t> sizes;
  for (;;) {
    std::vector<float> out;
    ASSERT_TRUE(r.value()->read_samples(out).ok());
    sizes.push_back(out.size());
    if (out.empty()) break;
  }
  // 20,000 = 2 * 8192 + 3616. The short chunk is not the end mark; the empty one after it is.
  EXPECT_EQ(sizes, (std::vector<size_t>{8192, 8192, 3616, 0}));
}

TEST(Merge, LeftMicRightSystemShorterSidePadded) {
  TempDir dir;
  write_temp_track(dir / "m.caf", {100, 200, 300});
  write_temp_track(dir / "s.caf", {-1, -2, -3, -4, -5});
  auto frames = merge_tracks(dir / "out.wav", MergeInput{dir / "m.caf", std::nullopt},
                             MergeInput{dir / "s.caf", std::nullopt});
  ASSERT_TRUE(frames.ok());
  EXPECT_EQ(frames.value(), 5u);
  auto b = read_bytes(dir / "out.wav");
  EXPECT_EQ(u16_at(b, 22), 2u);
  // Five frames of two 16-bit samples make 20 bytes, and the RIFF size is 20 + 36 = 56.
  EXPECT_EQ(u32_at(b, 40), 20u);
  EXPECT_EQ(u32_at(b, 4), 56u);
  EXPECT_EQ(samples_of(b), (std::vector<int16_t>{100, -1, 200, -2, 300, -3, 0, -4, 0, -5}));
}

TEST(Merge, MissingOrAbsentTracksGiveSilentChannels) {
  TempDir dir;
  write_temp_track(dir / "m.caf", {7, 8});
  auto only_mic = merge_tracks(dir / "a.wav", MergeInput{dir / "m.caf", std::nullopt},
                               MergeInput{dir / "gone.caf", std::nullopt});
  ASSERT_TRUE(only_mic.ok());
  EXPECT_EQ(samples_of(read_bytes(dir / "a.wav")), (std::vector<int16_t>{7, 0, 8, 0}));

  auto only_sys =
      merge_tracks(dir / "b.wav", std::nullopt, MergeInput{dir / "m.caf", std::nullopt});
  ASSERT_TRUE(only_sys.ok());
  EXPECT_EQ(samples_of(read_bytes(dir / "b.wav")), (std::vector<int16_t>{0, 7, 0, 8}));

  // With neither side given there are no frames, yet the output is still created with its header.
  auto none = merge_tracks(dir / "c.wav", std::nullopt, std::nullopt);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value(), 0u);
  EXPECT_EQ(read_bytes(dir / "c.wav").size(), 44u);
}

TEST(Merge, CorrectionShortensALongTrack) {
  TempDir dir;
  std::vector<int16_t> s(100'000, 1000);
  write_temp_track(dir / "m.caf", s);
  auto frames = merge_tracks(dir / "out.wav", MergeInput{dir / "m.caf", 1.001}, std::nullopt);
  ASSERT_TRUE(frames.ok());
  // A correction above 1 shortens the track: 100,000 / 1.001 is about 99,900 frames, and the
  // tolerance leaves room for rounding at the ends.
  EXPECT_NEAR(static_cast<double>(frames.value()), 100'000 / 1.001, 2.0);
}

TEST(Merge, ErrorsBeforeAndDuringTheOutput) {
  TempDir dir;
  std::filesystem::create_directory(dir / "d.caf");
  auto bad_input =
      merge_tracks(dir / "out.wav", MergeInput{dir / "d.caf", std::nullopt}, std::nullopt);
  ASSERT_FALSE(bad_input.ok());
  EXPECT_EQ(bad_input.error().kind, "IsADirectory");
  // The inputs are opened before the output is created, so a bad input leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));

  write_temp_track(dir / "m.caf", {1});
  auto bad_out =
      merge_tracks(dir / "no/such/dir.wav", MergeInput{dir / "m.caf", std::nullopt}, std::nullopt);
  ASSERT_FALSE(bad_out.ok());
  EXPECT_EQ(bad_out.error().kind, "NotFound");
}
