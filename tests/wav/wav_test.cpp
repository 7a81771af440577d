/*
 * Checks that WAV files are written, read back and named as the processing stages expect.
 * One-sample-at-a-time access is the reference: the bulk and in-place paths must give the same
 * samples and the same final status. Small and odd buffer sizes force samples and frames across
 * refills, where these paths could differ. A reader finishes with end when the declared data has
 * been delivered and with error when the file holds less. Writers are finalized and then reset
 * before their file is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_fixtures.hpp"
#include "wav/stage_path.hpp"
#include "wav/wav_reader.hpp"
#include "wav/wav_writer.hpp"

namespace {

using vantor::wav::ReadStatus;
using vantor::wav::WavReader;
using vantor::wav::WavWriter;

// Leaves in last the status that stopped the loop, so a caller can check both the samples that
// came before an error and the error itself.
std::vector<int16_t> read_all(WavReader& r, ReadStatus& last) {
  std::vector<int16_t> out;
  int16_t s;
  while ((last = r.read_i16(s)) == ReadStatus::ok) out.push_back(s);
  return out;
}

TEST(WavWriter, WritesCanonicalHeaderAndSamplesThatReadBack) {
  fixtures::TempDir dir;
  const std::string path = dir.file("a.wav");
  auto w = WavWriter::create(path, {2, 48000, 16, false}, 64);
  ASSERT_TRUE(w.ok());
  std::vector<int16_t> samples;
  // Spans most of the 16-bit range without overflow: the last value is 999 * 65 - 32768 = 32167.
  for (int i = 0; i < 1000; ++i) samples.push_back(static_cast<int16_t>(i * 65 - 32768));
  for (int16_t s : samples) ASSERT_TRUE((*w)->write_i16(s));
  ASSERT_TRUE((*w)->finalize().ok());
  w->reset();

  const std::vector<uint8_t> bytes = fixtures::read_bytes(path);
  ASSERT_EQ(bytes.size(), 44u + 2000u);
  // Little-endian fields: the RIFF size is 0x07F4 = 2036, which is 36 header bytes plus 2000 of
  // data; the byte rate is 0x02EE00 = 192000, or 48000 frames of 4 bytes; the data size is 0x07D0
  // = 2000.
  const uint8_t header[44] = {'R', 'I', 'F',  'F',  0xF4, 0x07, 0,    0,    'W',  'A', 'V',
                              'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,   0,
                              2,   0,   0x80, 0xBB, 0,    0,    0x00, 0xEE, 0x02, 0,   4,
                              0,   16,  0,    'd',  'a',  't',  'a',  0xD0, 0x07, 0,   0};
  EXPECT_TRUE(std::equal(header, header + 44, bytes.begin()));
  EXPECT_EQ(fixtures::read_pcm16(path).samples, samples);

  // With a 16-byte buffer the 2000 data bytes need many refills.
  auto r = WavReader::open(path, 16);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ((*r)->format(), (vantor::wav::WavFormat{2, 48000, 16, false}));
  EXPECT_EQ((*r)->declared_samples(), 1000u);
  ReadStatus last;
  EXPECT_EQ(read_all(**r, last), samples);
  EXPECT_EQ(last, ReadStatus::end);
}

// Runs of samples written at once give the same file as one sample at a time, whatever the runs'
// lengths against the buffer's (an odd 65 bytes here, so runs end mid-buffer and mid-sample room).
TEST(WavWriter, WritesManySamplesAtOnceAsOneByOne) {
  fixtures::TempDir dir;
  std::vector<int16_t> samples;
  // Passes 32767 from i = 501 on, where the cast wraps 32863 to -32673. Both writers get the same
  // wrapped values.
  for (int i = 0; i < 1000; ++i) samples.push_back(static_cast<int16_t>(i * 131 - 32768));
  auto one = WavWriter::create(dir.file("one.wav"), {2, 48000, 16, false}, 65);
  auto many = WavWriter::create(dir.file("many.wav"), {2, 48000, 16, false}, 65);
  ASSERT_TRUE(one.ok() && many.ok());
  for (int16_t s : samples) ASSERT_TRUE((*one)->write_i16(s));
  size_t at = 0;
  // 65 bytes have room for 32 samples and one spare byte, so 31, 32 and 33 fall just below, at and
  // above a full buffer. The empty run must succeed and add nothing. Together they write 300
  // samples; a single one and a run of 699 follow, to mix both calls on one writer.
  for (size_t run : {1u, 31u, 32u, 33u, 0u, 200u, 3u}) {
    ASSERT_TRUE((*many)->write_i16s(samples.data() + at, run));
    at += run;
  }
  ASSERT_TRUE((*many)->write_i16(samples[at++]));
  ASSERT_TRUE((*many)->write_i16s(samples.data() + at, samples.size() - at));
  ASSERT_TRUE((*one)->finalize().ok());
  ASSERT_TRUE((*many)->finalize().ok());
  one->reset();
  many->reset();
  EXPECT_EQ(fixtures::read_bytes(dir.file("many.wav")), fixtures::read_bytes(dir.file("one.wav")));
  EXPECT_EQ(fixtures::read_pcm16(dir.file("many.wav")).samples, samples);
}

// One sample in a stereo file is half a frame, which the header's block size of 4 bytes could not
// describe.
TEST(WavWriter, RefusesToFinalizeAPartialFrame) {
  fixtures::TempDir dir;
  auto w = WavWriter::create(dir.file("a.wav"), {2, 16000, 16, false});
  ASSERT_TRUE(w.ok());
  ASSERT_TRUE((*w)->write_i16(1));
  EXPECT_FALSE((*w)->finalize().ok());
}

TEST(WavWriter, ReportsAFullDisk) {
  fixtures::TempDir dir;
  auto w = WavWriter::create(dir.file("a.wav"), {2, 16000, 16, false}, 1024);
  ASSERT_TRUE(w.ok());
  // The limit is below the 1024-byte buffer, so the first writes can succeed in memory and the
  // failure appears once the buffer goes to disk. The 2000 samples, 4000 bytes, are enough to get
  // there.
  fixtures::FileSizeLimit limit(600);
  bool failed = false;
  for (int i = 0; i < 2000 && !failed; ++i) failed = !(*w)->write_i16(7);
  EXPECT_TRUE(failed);
  // The error must stick: a finalize that succeeded here would pass off a cut file as complete.
  EXPECT_FALSE((*w)->finalize().ok());
}

TEST(WavReader, DataShorterThanDeclaredIsAReadErrorNotAnEnd) {
  fixtures::TempDir dir;
  const std::string path = dir.file("short.wav");
  // Declares 40 bytes, which is 20 samples, but holds only 6.
  fixtures::write_wav(path, {2, 48000, 16, false, 40}, {1, 2, 3, 4, 5, 6});
  auto r = WavReader::open(path);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ((*r)->declared_samples(), 20u);
  ReadStatus last;
  EXPECT_EQ(read_all(**r, last), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(last, ReadStatus::error);
}

TEST(WavReader, StopsAtTheDeclaredSizeAndSkipsOtherChunks) {
  fixtures::TempDir dir;
  const std::string path = dir.file("list.wav");
  // RIFF header, fmt, an odd-sized LIST chunk (padded), data of 4 samples then trailing bytes.
  std::string b = "RIFF";
  // The explicit lengths are needed because a plain literal would stop at its first zero byte. The
  // RIFF size is left at 0 and the file must still open.
  b += std::string("\x00\x00\x00\x00", 4) + "WAVE" + "fmt " + std::string("\x10\0\0\0", 4);
  b += std::string("\x01\x00\x02\x00\x80\x3e\x00\x00\x00\xfa\x00\x00\x04\x00\x10\x00", 16);
  // The chunk size says 3, and the pad byte is not counted in it. A reader that skipped only 3
  // bytes would look for the next chunk name one byte too early.
  b += "LIST" + std::string("\x03\0\0\0", 4) + "abc" + std::string("\0", 1);
  b += "data" + std::string("\x08\0\0\0", 4) + std::string("\x01\x00\x02\x00\x03\x00\xff\xff", 8);
  // Would come out as two more samples if reading went on to the end of the file.
  b += "junk";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // reader opens it.
  std::ofstream(path, std::ios::binary) << b;
  auto r = WavReader::open(path);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ((*r)->format().rate, 16000u);
  ReadStatus last;
  EXPECT_EQ(read_all(**r, last), (std::vector<int16_t>{1, 2, 3, -1}));
  EXPECT_EQ(last, ReadStatus::end);
}

TEST(WavReader, ReadsManySamplesAtOnceAsOneByOne) {
  fixtures::TempDir dir;
  std::vector<int32_t> samples;
  for (int i = 0; i < 1001; ++i) samples.push_back((i * 7919) % 65536 - 32768);
  fixtures::write_wav(dir.file("full.wav"), {1, 16000, 16, false, {}}, samples);
  // Declares more than it holds: a read error after the samples that are there.
  fixtures::write_wav(dir.file("short.wav"), {1, 16000, 16, false, 4000}, samples);
  // buffer is in bytes, chunk in samples. A chunk of 1001 takes the whole file in one ok call, so
  // end has to come from a second call with no samples.
  struct Case {
    const char* file;
    size_t buffer, chunk;
    ReadStatus last;
  } cases[] = {
      {"full.wav", 1 << 20, 4096, ReadStatus::end}, {"full.wav", 64, 7, ReadStatus::end},
      {"full.wav", 63, 1, ReadStatus::end},  // samples split across buffer refills
      {"full.wav", 64, 1001, ReadStatus::end},      {"short.wav", 65, 10, ReadStatus::error},
  };
  for (const Case& c : cases) {
    auto one = WavReader::open(dir.file(c.file), c.buffer);
    auto many = WavReader::open(dir.file(c.file), c.buffer);
    ASSERT_TRUE(one.ok() && many.ok());
    ReadStatus one_last;
    const auto expect = read_all(**one, one_last);
    EXPECT_EQ(one_last, c.last);
    std::vector<int16_t> got;
    ReadStatus st = ReadStatus::ok;
    while (st == ReadStatus::ok) {
      std::vector<int16_t> chunk(c.chunk);
      // Starts at a wrong value so that a call which fails to set the count is noticed.
      size_t n = 99;
      st = (*many)->read_i16s(chunk.data(), chunk.size(), n);
      // ok promises a full chunk. A shorter count comes with end or error, and those samples are
      // still valid, so they are added below before the loop stops.
      ASSERT_TRUE(st != ReadStatus::ok || n == c.chunk);
      got.insert(got.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    EXPECT_EQ(st, c.last) << c.file << " " << c.buffer << " " << c.chunk;
    EXPECT_EQ(got, expect) << c.file << " " << c.buffer << " " << c.chunk;
  }
  // Only 16-bit streams.
  fixtures::write_wav(dir.file("24.wav"), {1, 16000, 24, false, {}}, {1, 2});
  auto r = WavReader::open(dir.file("24.wav"));
  ASSERT_TRUE(r.ok());
  int16_t buf[2];
  size_t n = 5;
  // A 24-bit file opens, but reading it as 16-bit fails and must set the count to 0.
  EXPECT_EQ((*r)->read_i16s(buf, 2, n), ReadStatus::error);
  EXPECT_EQ(n, 0u);
}

// Frames handed out in place are the samples read one by one, cut to whole frames, with the same
// last status: buffers that split frames and leave them at odd offsets, a lone last sample, and
// data that ends before its declared size (between frames or inside the lone last sample).
TEST(WavReader, ViewsOfWholeFramesAreTheSamplesReadOneByOne) {
  fixtures::TempDir dir;
  std::vector<int32_t> samples;
  for (int i = 0; i < 2003; ++i) samples.push_back((i * 7919) % 65536 - 32768);
  // 2002 samples make 1001 whole stereo frames; the full list has one sample more, which belongs
  // to no whole frame.
  const std::vector<int32_t> even(samples.begin(), samples.end() - 1);
  fixtures::write_wav(dir.file("full.wav"), {2, 48000, 16, false, {}}, even);
  fixtures::write_wav(dir.file("lone.wav"), {2, 48000, 16, false, {}}, samples);
  fixtures::write_wav(dir.file("short.wav"), {2, 48000, 16, false, 8000}, even);
  // Declares 2003 samples and holds 2002. All whole frames are there, yet the last status must be
  // error because the declared lone sample is missing.
  fixtures::write_wav(dir.file("lone-missing.wav"), {2, 48000, 16, false, 2 * 2003}, even);
  struct Case {
    const char* file;
    size_t buffer, max_frames;
    ReadStatus last;
  } cases[] = {
      {"full.wav", 1 << 20, 4096, ReadStatus::end}, {"full.wav", 64, 7, ReadStatus::end},
      {"full.wav", 63, 1, ReadStatus::end},         {"full.wav", 67, 1000, ReadStatus::end},
      {"lone.wav", 65, 3, ReadStatus::end},         {"lone.wav", 1 << 20, 4096, ReadStatus::end},
      {"short.wav", 65, 10, ReadStatus::error},     {"lone-missing.wav", 64, 5, ReadStatus::error},
  };
  for (const Case& c : cases) {
    auto one = WavReader::open(dir.file(c.file), c.buffer);
    auto view = WavReader::open(dir.file(c.file), c.buffer);
    ASSERT_TRUE(one.ok() && view.ok());
    ReadStatus one_last;
    auto expect = read_all(**one, one_last);
    // Drops a lone last sample: 2003 / 2 * 2 = 2002.
    expect.resize(expect.size() / 2 * 2);
    EXPECT_EQ(one_last, c.last) << c.file;
    std::vector<int16_t> got;
    ReadStatus st = ReadStatus::ok;
    // The cap on calls turns a view that stops advancing into a failed comparison instead of an
    // endless loop.
    for (int calls = 0; st == ReadStatus::ok && calls < 10000; ++calls) {
      const int16_t* frames = nullptr;
      size_t n = 99;
      st = (*view)->view_frames(c.max_frames, frames, n);
      // Unlike read_i16s, ok may bring fewer frames than asked for, but at least one, and any
      // other status brings none. A 67-byte buffer holds 16 whole frames, well short of the 1000
      // requested.
      ASSERT_TRUE(st == ReadStatus::ok ? n >= 1 && n <= c.max_frames : n == 0);
      if (n > 0) {
        // Reading int16_t through a misaligned pointer is undefined, so frames at an odd offset in
        // the buffer may not be handed out as they lie.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(frames) % alignof(int16_t), 0u);
      }
      got.insert(got.end(), frames, frames + 2 * n);
    }
    EXPECT_EQ(st, c.last) << c.file << " " << c.buffer << " " << c.max_frames;
    EXPECT_EQ(got, expect) << c.file << " " << c.buffer << " " << c.max_frames;
  }
}

// Opening and reading as 16-bit are separate steps: 24-bit and float files open with their format,
// and only read_i16 refuses them. A file with zero channels does not open at all.
TEST(WavReader, HeaderCases) {
  fixtures::TempDir dir;
  struct Case {
    const char* name;
    fixtures::WavSpec spec;
    bool opens;
    bool pcm16;
  } cases[] = {
      {"mono", {1, 48000, 16, false, {}}, true, true},
      {"b24", {2, 48000, 24, false, {}}, true, false},
      {"f32", {2, 48000, 32, true, {}}, true, false},
      {"nochan", {0, 48000, 16, false, {}}, false, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string(c.name) + ".wav");
    fixtures::write_wav(path, c.spec, {0, 0, 0, 0});
    auto r = WavReader::open(path);
    ASSERT_EQ(r.ok(), c.opens) << c.name;
    if (!r.ok()) continue;
    EXPECT_EQ((*r)->format().is_pcm16(), c.pcm16) << c.name;
    int16_t s;
    EXPECT_EQ((*r)->read_i16(s), c.pcm16 ? ReadStatus::ok : ReadStatus::error) << c.name;
  }
  std::ofstream(dir.file("text.wav")) << "not a wave file at all, just text";
  EXPECT_FALSE(WavReader::open(dir.file("text.wav")).ok());
  EXPECT_FALSE(WavReader::open(dir.file("missing.wav")).ok());
}

// Only the last extension is dropped, so "a.b.wav" keeps "a.b" and earlier stage suffixes pile up.
// A name that merely starts with a dot has no extension. A bare name gets "./", and ".." or a name
// that is not valid UTF-8 becomes "recording".
TEST(StagePath, NamingRule) {
  using vantor::wav::stage_output_path;
  struct Case {
    const char* in;
    const char* suffix;
    const char* out;
  } cases[] = {
      {"/r/recording-12.wav", "-aec3.wav", "/r/recording-12-aec3.wav"},
      {"/r/recording-12-aec3.wav", "-vad.wav", "/r/recording-12-aec3-vad.wav"},
      {"/r/a.b.wav", "-16k.wav", "/r/a.b-16k.wav"},
      {"/r/noext", "-vad.wav", "/r/noext-vad.wav"},
      {"/r/.hidden", "-vad.wav", "/r/.hidden-vad.wav"},
      {"plain.wav", ".flac", "./plain.flac"},
      {"/r/..", "-vad.wav", "/r/recording-vad.wav"},
      {"/r/\xff\xfe.wav", "-16k.wav", "/r/recording-16k.wav"},
      {"/top.wav", "-16k.wav", "/top-16k.wav"},
  };
  for (const Case& c : cases) EXPECT_EQ(stage_output_path(c.in, c.suffix), c.out) << c.in;
}

}  // namespace
