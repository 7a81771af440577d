/*
 * Checks the arithmetic that takes device audio to 16-bit samples: accepting a format, folding
 * frames to one float, converting, placing blocks in time, measuring drift, resampling and
 * printing levels. Times are in ticks of 100 ns and samples run at 48 kHz, so 480 samples last
 * 100,000 ticks. Several functions are compared with a plain scalar reference written in the test,
 * by bit pattern where NaN, -0.0 or the order of a sum matters. PlacementState and Resampler carry
 * state between calls, so the tests check what a call leaves behind as well as what it returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/drift.hpp"
#include "dsp/mix_format.hpp"
#include "dsp/placement.hpp"
#include "dsp/resampler.hpp"
#include "dsp/samples.hpp"

using namespace vantor::capture;

namespace {

// A negative block_align asks for the consistent value, bits * channels / 8: 16-bit stereo gives
// 4. Passing one explicitly builds a format that contradicts itself, such as 4 bytes for 32-bit
// stereo, which needs 8.
MixFormat fmt(uint16_t tag, uint16_t bits, uint16_t channels, SubFormat sub = SubFormat::None,
              int block_align = -1) {
  MixFormat f;
  f.format_tag = tag;
  f.bits_per_sample = bits;
  f.channels = channels;
  f.sub_format = sub;
  f.block_align = block_align >= 0 ? static_cast<uint16_t>(block_align)
                                   : static_cast<uint16_t>(bits * channels / 8);
  return f;
}

}  // namespace

TEST(FormatAcceptance, TableOfMixFormats) {
  struct Case {
    MixFormat f;
    std::optional<SampleFormat> want;
  };
  // For an extensible tag the sub format and the bit depth decide together: 32 bits is accepted as
  // float or PCM, 16 bits as PCM alone. Zero channels must be refused although the computed block
  // align, 0, agrees with them.
  const Case cases[] = {
      {fmt(kFormatPcm, 16, 2), SampleFormat::Int16},
      {fmt(kFormatPcm, 32, 1), SampleFormat::Int32},
      {fmt(kFormatPcm, 24, 2), std::nullopt},
      {fmt(kFormatIeeeFloat, 32, 2), SampleFormat::Float32},
      {fmt(kFormatIeeeFloat, 64, 2), std::nullopt},
      {fmt(kFormatExtensible, 32, 6, SubFormat::IeeeFloat), SampleFormat::Float32},
      {fmt(kFormatExtensible, 16, 2, SubFormat::Pcm), SampleFormat::Int16},
      {fmt(kFormatExtensible, 32, 2, SubFormat::Pcm), SampleFormat::Int32},
      {fmt(kFormatExtensible, 24, 2, SubFormat::Pcm), std::nullopt},
      {fmt(kFormatExtensible, 16, 2, SubFormat::IeeeFloat), std::nullopt},
      {fmt(kFormatExtensible, 32, 2, SubFormat::Other), std::nullopt},
      {fmt(kFormatIeeeFloat, 32, 0), std::nullopt},
      {fmt(kFormatIeeeFloat, 32, 2, SubFormat::None, 4), std::nullopt},  // bad block align
      {fmt(0x0002, 16, 2), std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(accept_format(cases[i].f), cases[i].want) << "case " << i;
  }
}

TEST(Downmix, WeightsByChannelCountAndMask) {
  struct Case {
    uint16_t channels;
    uint32_t mask;
    std::vector<float> want;
  };
  // Mask bits go to channels from the lowest up: 0x33 has bits 0, 1, 4 and 5, so its four channels
  // weigh 0.5, 0.5, 0.354 and 0.354. Mask 0 with six channels gives the same weights as 0x3F, and
  // channels beyond the mask's bits, the last two of eight, get 0.354.
  const Case cases[] = {
      {1, 0, {1.0f}},
      {2, 0x3, {0.5f, 0.5f}},
      {6, 0, {0.5f, 0.5f, 0.707f, 0.0f, 0.354f, 0.354f}},
      {6, 0x3F, {0.5f, 0.5f, 0.707f, 0.0f, 0.354f, 0.354f}},
      {8, 0x3F, {0.5f, 0.5f, 0.707f, 0.0f, 0.354f, 0.354f, 0.354f, 0.354f}},
      {3, 0x30C, {0.707f, 0.0f, 0.354f}},  // centre, LFE, side left
      {4, 0x33, {0.5f, 0.5f, 0.354f, 0.354f}},
  };
  for (const auto& c : cases) EXPECT_EQ(downmix_weights(c.channels, c.mask), c.want);
}

TEST(Downmix, ConvertsEachSampleTypeToOneValuePerFrame) {
  std::vector<float> out;
  // Both weights are 0.5, so the frames give 0.125 + 0.375 = 0.5 and -0.5 + 0 = -0.5.
  const float stereo[] = {0.25f, 0.75f, -1.0f, 0.0f};
  std::vector<uint8_t> bytes(sizeof stereo);
  std::memcpy(bytes.data(), stereo, sizeof stereo);
  downmix(bytes, 2, SampleFormat::Float32, downmix_weights(2, 0), out);
  EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f}));

  // downmix appends, so the vector has to be emptied before the next comparison.
  out.clear();
  // Integers are scaled by their full range: 16384 / 32768 is 0.5 and -32768 gives exactly -1.0.
  // The 32-bit case below does the same with 2^30 / 2^31.
  const int16_t mono[] = {16384, -32768};
  bytes.assign(sizeof mono, 0);
  std::memcpy(bytes.data(), mono, sizeof mono);
  downmix(bytes, 1, SampleFormat::Int16, downmix_weights(1, 0), out);
  EXPECT_EQ(out, (std::vector<float>{0.5f, -1.0f}));

  out.clear();
  const int32_t wide[] = {1 << 30, 0};
  bytes.assign(sizeof wide, 0);
  std::memcpy(bytes.data(), wide, sizeof wide);
  downmix(bytes, 1, SampleFormat::Int32, downmix_weights(1, 0), out);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.0f}));

  // A trailing partial frame is not read.
  out.clear();
  // A stereo 16-bit frame takes 4 bytes, so 6 bytes hold one frame and half of another.
  bytes.assign(6, 0);
  downmix(bytes, 2, SampleFormat::Int16, downmix_weights(2, 0), out);
  EXPECT_EQ(out.size(), 1u);
}

// Every sample type and channel count gives, bit for bit, the weighted sum in channel order,
// appended after what the vector held; -0.0, NaN and values past full scale included, and
// lengths that leave a remainder after the vector loops' steps.
TEST(Downmix, EveryLayoutMatchesTheWeightedSumBitForBit) {
  // A fixed seed makes a failure repeat with the same samples. The arithmetic is unsigned, so it
  // wraps without undefined behaviour.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (SampleFormat format : {SampleFormat::Float32, SampleFormat::Int16, SampleFormat::Int32}) {
    for (uint32_t channels : {1u, 2u, 3u, 6u, 8u}) {
      for (size_t frames : {size_t{0}, size_t{1}, size_t{3}, size_t{7}, size_t{17}, size_t{257}}) {
        const size_t bps = bytes_per_sample(format);
        std::vector<uint8_t> bytes(frames * channels * bps);
        // Here i is a byte offset, so for 4-byte samples i % 97 == 0 holds at each 97th sample,
        // not at each 97th byte.
        for (size_t i = 0; i < bytes.size(); i += bps) {
          uint32_t v = next();
          if (format == SampleFormat::Float32) {
            float f = static_cast<float>(static_cast<int32_t>(v)) / 2147483648.0f;
            // The order of these three lines matters where they meet: at offset 0 all apply, and
            // the sample ends as NaN, since NaN times 3 stays NaN. The first -0.0 that survives is
            // at offset 388, so the short buffers have none.
            if (i % 97 == 0) f = -0.0f;
            if (i % 89 == 0) f = NAN;
            if (i % 83 == 0) f *= 3.0f;
            std::memcpy(&v, &f, 4);
          } else if (i % 97 == 0) {
            v = format == SampleFormat::Int16 ? 0x8000u : 0x80000000u;  // the most negative
          }
          // For 16-bit samples this copies the first two bytes of v, which on a little-endian
          // machine are its low half; 0x8000 then reads back as -32768.
          std::memcpy(&bytes[i], &v, bps);
        }
        const auto weights = downmix_weights(static_cast<uint16_t>(channels), 0);
        // The leading 7.0 shows that downmix appends and leaves earlier contents alone; hence
        // frame f is read from out[f + 1].
        std::vector<float> out{7.0f};
        downmix(bytes, channels, format, weights, out);
        ASSERT_EQ(out.size(), frames + 1);
        EXPECT_EQ(out[0], 7.0f);
        for (size_t f = 0; f < frames; ++f) {
          // Starting from +0.0 is part of the expected result: a mono -0.0 sample gives 0.0 +
          // -0.0, which is +0.0, so code that merely copied it would differ in the sign bit.
          // Channels are added in order because float addition gives other last bits in another
          // order.
          float acc = 0.0f;
          for (uint32_t c = 0; c < channels; ++c) {
            const uint8_t* p = &bytes[(f * channels + c) * bps];
            float v;
            if (format == SampleFormat::Float32) {
              std::memcpy(&v, p, 4);
            } else if (format == SampleFormat::Int16) {
              int16_t s16;
              std::memcpy(&s16, p, 2);
              v = static_cast<float>(s16) * (1.0f / 32768.0f);
            } else {
              int32_t s32;
              std::memcpy(&s32, p, 4);
              v = static_cast<float>(s32) * (1.0f / 2147483648.0f);
            }
            acc += v * weights[c];
          }
          // Compared as integers, because NaN is unequal to itself and -0.0 equals 0.0 as floats.
          uint32_t want, got;
          std::memcpy(&want, &acc, 4);
          std::memcpy(&got, &out[f + 1], 4);
          ASSERT_EQ(got, want) << "format " << static_cast<int>(format) << " channels " << channels
                               << " frames " << frames << " frame " << f;
        }
      }
    }
  }
}

TEST(SampleConversion, RoundsAndClamps) {
  struct Case {
    float in;
    int16_t want;
  };
  // Halves round away from zero: 0.5 / 32768 scales to 0.5 and gives 1, its negative gives -1,
  // while 0.4 gives 0. The range is lopsided, so 1.0 scales to 32768 and is clamped to 32767, but
  // -1.0 fits as -32768.
  const Case cases[] = {{1.0f, 32767},       {-1.0f, -32768},  {0.5f, 16384}, {-0.00001f, 0},
                        {2.0f, 32767},       {-3.0f, -32768},  {NAN, 0},      {0.5f / 32768, 1},
                        {-0.5f / 32768, -1}, {0.4f / 32768, 0}};
  for (const auto& c : cases) EXPECT_EQ(to_i16(c.in), c.want) << c.in;
}

// The conversion is the library's rounding, clamped, for every value a sample can take: each
// half step of the i16 scale, its neighbours one float apart, values beyond the range and
// infinities.
TEST(SampleConversion, MatchesLibraryRoundingAtEveryHalfStep) {
  // NaN and the limits are handled while the value is still a float, since casting a value that
  // int16_t cannot hold is undefined.
  const auto reference = [](float x) -> int16_t {
    if (std::isnan(x)) return 0;
    const float r = std::round(x * 32768.0f);
    if (r > 32767.0f) return 32767;
    if (r < -32768.0f) return -32768;
    return static_cast<int16_t>(r);
  };
  int mismatches = 0;
  // k counts half steps, so k = 65535 is 32767.5 on the i16 scale, where rounding meets the upper
  // clamp. The loop runs to 32770 on both sides to pass the limits.
  for (int k = -2 * 32770; k <= 2 * 32770; ++k) {
    const float half = static_cast<float>(k) * 0.5f / 32768.0f;
    // The neighbours catch shortcuts such as adding 0.5 and truncating: the float just below 0.5
    // must give 0, but that addition rounds up to 1.0.
    for (float x : {std::nextafter(half, -INFINITY), half, std::nextafter(half, INFINITY)}) {
      // The counter rises only on a mismatch, and after five reports the loop counts on silently,
      // so a broken conversion does not flood the log.
      if (to_i16(x) != reference(x) && ++mismatches <= 5) {
        ADD_FAILURE() << "x=" << x << " got " << to_i16(x) << " want " << reference(x);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Scaled by 32768 these no longer fit a 32-bit integer, so a conversion that casts first and
  // clamps afterwards would show here.
  for (float x : {1e30f, -1e30f, INFINITY, -INFINITY, 3.0e9f, -3.0e9f}) {
    EXPECT_EQ(to_i16(x), reference(x)) << x;
  }
}

// The block conversion gives what to_i16 gives for each sample, at every length (the vector
// loop's remainder included) and for the values where a vector form could part from it: -0.0,
// NaN, infinities, halves and the clamps.
TEST(SampleConversion, BlockMatchesEachSampleConverted) {
  std::vector<float> values = {-0.0f, 0.0f, NAN,   -NAN,     INFINITY,  -INFINITY, 1.0f,
                               -1.0f, 2.0f, -2.0f, 0.99999f, -1.00001f, 1e30f,     -1e30f};
  for (int k = -70; k <= 70; ++k) {
    const float half = static_cast<float>(k) * 0.5f / 32768.0f;
    values.push_back(half);
    values.push_back(std::nextafter(half, INFINITY));
    values.push_back(std::nextafter(half, -INFINITY));
  }
  for (float edge : {32767.5f / 32768.0f, -32768.5f / 32768.0f, 32766.5f / 32768.0f}) {
    values.push_back(edge);
    values.push_back(std::nextafter(edge, INFINITY));
    values.push_back(std::nextafter(edge, -INFINITY));
  }
  uint32_t seed = 777;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // Dividing by 1e9 spreads the values over about -2.15 to 2.15, so roughly half of them need
    // clamping.
    values.push_back(static_cast<float>(static_cast<int32_t>(seed)) / 1e9f);
  }
  for (size_t len : {size_t{0}, size_t{1}, size_t{3}, size_t{5}, size_t{8}, size_t{15}, size_t{17},
                     values.size()}) {
    // Starting at 1 moves the input by one float, so the block no longer begins where the vector's
    // storage does. The full length fits from 0 alone, hence the skip below.
    for (size_t start : {size_t{0}, size_t{1}}) {
      if (start + len > values.size()) continue;
      const std::span<const float> in(values.data() + start, len);
      // The extra element holds a marker that must survive; a vector store running past the end
      // would overwrite it.
      std::vector<int16_t> out(len + 1, 0x5A5A);
      to_i16_block(in, out.data());
      for (size_t i = 0; i < len; ++i) {
        ASSERT_EQ(out[i], to_i16(in[i])) << "length " << len << " index " << i << " x " << in[i];
      }
      EXPECT_EQ(out[len], 0x5A5A) << "wrote past the block of " << len;
    }
  }
}

// Both directions round to the nearest unit: 200,001 ticks are 960.0048 samples and give 960.
// round_saturating has to settle NaN and huge values itself, because a plain cast of them to an
// integer is undefined.
TEST(SampleConversion, TicksAndSamples) {
  EXPECT_EQ(samples_to_ticks(480), 100'000);
  EXPECT_EQ(ticks_to_samples(200'001), 960);
  EXPECT_EQ(ticks_to_samples(5'000'000), 24'000);
  EXPECT_EQ(ticks_to_samples(-5'000'000), -24'000);
  EXPECT_EQ(samples_to_ticks(1), 208);  // 208.33
  EXPECT_EQ(round_saturating(1e300), INT64_MAX);
  EXPECT_EQ(round_saturating(NAN), 0);
}

TEST(Level, RmsOfABlock) {
  std::vector<float> sq(480, 0.5f);
  EXPECT_FLOAT_EQ(block_rms(sq), 0.5f);
  std::vector<float> alt = {1.0f, -1.0f, 1.0f, -1.0f};
  EXPECT_FLOAT_EQ(block_rms(alt), 1.0f);
}

// The level line prints the sum of squares taken in sample order: a sum in another order differs
// in the last bits, which a line can show. Samples of very different sizes make the order count.
TEST(Level, SumsInSampleOrderBitForBit) {
  uint32_t seed = 99;
  std::vector<float> x;
  // 4803 leaves 3 samples over after steps of 4, 8 or 16, so a vector loop's remainder is covered
  // too.
  for (int i = 0; i < 4803; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float v = static_cast<float>(static_cast<int32_t>(seed)) / 2147483648.0f;
    // One sample in seven stays near full scale and the others are a thousand times smaller. Their
    // squares differ about a millionfold, so the low bits lost in the sum depend on the order.
    x.push_back(i % 7 == 0 ? v : v * 1e-3f);
  }
  for (size_t len : {size_t{1}, size_t{3}, size_t{9}, size_t{2400}, x.size()}) {
    const std::span<const float> block(x.data(), len);
    float sum = 0.0f;
    for (float v : block) sum += v * v;
    const float want = std::sqrt(sum / static_cast<float>(len));
    const float got = block_rms(block);
    uint32_t want_bits, got_bits;
    std::memcpy(&want_bits, &want, 4);
    std::memcpy(&got_bits, &got, 4);
    EXPECT_EQ(got_bits, want_bits) << "length " << len;
  }
}

// One call of place_block: the state before it, its arguments, and what it must return and leave
// in the state. ts and expected_after are in ticks; n, zeros and skip are in samples.
struct PlaceCase {
  const char* name;
  PlacementState before;
  std::optional<int64_t> ts;
  size_t n;
  uint64_t epoch;
  bool disc;
  int64_t zeros;
  size_t skip;
  int64_t expected_after;
  bool overlapped_after;
};

TEST(Placement, TableOfCases) {
  // The next block is due at 1,000,000 ticks, 0.1 s, in epoch 0 and with no overlap pending.
  const PlacementState steady{true, 1'000'000, 0, false};
  // In steady running a gap up to 200,000 ticks adds no zeros, though the expected time still
  // follows the timestamp; one tick more adds 960. A first block, a new epoch, a discontinuity or
  // a preceding overlap is placed exactly: a new epoch 500,000 ticks late gets 2400 zeros, and a
  // discontinuity 10,000 ticks early loses 48 samples. A block cut whole leaves the expected time
  // where it was and sets overlapped.
  const PlaceCase cases[] = {
      {"first block at 0.5 s", {}, 5'000'000, 480, 0, true, 24'000, 0, 5'100'000, false},
      {"first block negative", {}, -50'000, 480, 0, true, 0, 240, 50'000, false},
      {"first block wholly before 0", {}, -200'000, 480, 0, true, 0, 480, 0, true},
      {"steady gap exactly 20 ms", steady, 1'200'000, 480, 0, false, 0, 0, 1'300'000, false},
      {"steady gap above 20 ms", steady, 1'200'001, 480, 0, false, 960, 0, 1'300'001, false},
      {"steady overlap written whole", steady, 950'000, 480, 0, false, 0, 0, 1'050'000, false},
      {"steady without timestamp", steady, std::nullopt, 480, 0, false, 0, 0, 1'100'000, false},
      {"new epoch placed exactly, gap", steady, 1'500'000, 480, 1, false, 24'000 / 10, 0, 1'600'000,
       false},
      {"new epoch placed exactly, cut", steady, 900'000, 480, 1, false, 0, 480, 1'000'000, true},
      {"discontinuity cuts repeat", steady, 990'000, 480, 0, true, 0, 48, 1'090'000, false},
      {"after overlap placed exactly",
       {true, 1'000'000, 0, true},
       1'000'000,
       480,
       0,
       false,
       0,
       0,
       1'100'000,
       false},
  };
  for (const auto& c : cases) {
    // place_block updates the state it is given, so each case works on a copy.
    PlacementState s = c.before;
    Placement p = place_block(s, c.ts, c.n, c.epoch, c.disc);
    EXPECT_EQ(p.zeros, c.zeros) << c.name;
    EXPECT_EQ(p.skip, c.skip) << c.name;
    EXPECT_EQ(s.expected, c.expected_after) << c.name;
    EXPECT_EQ(s.overlapped, c.overlapped_after) << c.name;
    EXPECT_TRUE(s.has_position) << c.name;
    EXPECT_EQ(s.last_epoch, c.epoch) << c.name;
  }
}

TEST(Drift, TheNumbersOfTheRule) {
  const int64_t ten_min = 600 * 10'000'000LL;
  struct Case {
    const char* name;
    int64_t recorded;
    TrackLength track;
    double ppm;
    bool corrected;
    bool report;
  };
  // Ten minutes are 28,800,000 nominal samples, so 288 extra are 10 ppm and 100 extra are 3.47.
  // Rates are taken over the track's own span: a track ending 3 s early with 144,000 samples fewer
  // shows 0 ppm. Corrections are refused for small drift, for very large drift and for short
  // recordings, yet the figure is still reported.
  const Case cases[] = {
      {"+10 ppm corrected", ten_min, {true, ten_min, 28'800'288}, 10.0, true, true},
      {"+3.5 ppm left", ten_min, {true, ten_min, 28'800'100}, 3.4722, false, true},
      {"-2500 ppm left", ten_min, {true, ten_min, 28'728'000}, -2500.0, false, true},
      {"90 s never corrected", 900'000'000, {true, 900'000'000, 4'320'500}, 115.74, false, true},
      {"3 s early end is tail, not drift",
       ten_min,
       {true, ten_min - 30'000'000, 28'800'000 - 144'000},
       0.0,
       false,
       true},
      {"no block at all counts the whole span", ten_min, {false, 0, 0}, 0.0, false, true},
      {"nothing recorded", 0, {false, 0, 0}, 0.0, false, false},
  };
  for (const auto& c : cases) {
    DriftDecision d = decide_drift(c.recorded, c.track);
    // Without a report the ppm value means nothing to the caller, so it is not compared.
    if (c.report) {
      EXPECT_NEAR(d.ppm, c.ppm, 0.01) << c.name;
    }
    EXPECT_EQ(d.correction.has_value(), c.corrected) << c.name;
    EXPECT_EQ(d.report, c.report) << c.name;
  }
  auto d = decide_drift(ten_min, {true, ten_min, 28'800'288});
  // The correction is samples received over samples nominal, here 1.00001, so it exceeds 1 for a
  // fast device.
  EXPECT_DOUBLE_EQ(*d.correction, 28'800'288.0 / 28'800'000.0);
}

TEST(Resampler, RatioOneIsIdentity) {
  Resampler r{1.0, 0.0, 0.0f};
  std::vector<float> in = {0.1f, -0.2f, 0.3f}, out;
  resample(r, in, out);
  EXPECT_EQ(out, in);
  // Position 0 means that the next block would start at its own first sample, with no offset
  // carried over.
  EXPECT_EQ(r.position, 0.0);
}

TEST(Resampler, HalfRatioInterpolatesMidpoints) {
  // The ratio is the step through the input per output sample. Positions 0, 0.5, 1 and 1.5 give 0,
  // 0.5, 1 and 2; position 2, the last input sample, is not emitted by this call.
  Resampler r{0.5, 0.0, 0.0f};
  std::vector<float> in = {0.0f, 1.0f, 3.0f}, out;
  resample(r, in, out);
  EXPECT_EQ(out, (std::vector<float>{0.0f, 0.5f, 1.0f, 2.0f}));
}

TEST(Resampler, SplittingIntoBlocksGivesTheSameSamples) {
  std::vector<float> signal(10'000);
  for (size_t i = 0; i < signal.size(); ++i) signal[i] = std::sin(0.01f * static_cast<float>(i));
  for (double ratio : {44100.0 / 48000.0, 0.5, 1.0001, 2.0, 96000.0 / 48000.0}) {
    Resampler whole{ratio, 0.0, 0.0f};
    std::vector<float> one;
    resample(whole, signal, one);
    // Blocks of one sample put each interpolation across a call boundary, the hardest case for the
    // carried state.
    for (size_t block : {1u, 7u, 441u, 4096u}) {
      // One Resampler must serve all blocks of a signal; a fresh one per block would lose the
      // position and the sample before the boundary.
      Resampler split{ratio, 0.0, 0.0f};
      std::vector<float> many;
      for (size_t at = 0; at < signal.size(); at += block) {
        const size_t n = std::min(block, signal.size() - at);
        resample(split, std::span<const float>(signal.data() + at, n), many);
      }
      ASSERT_EQ(many.size(), one.size()) << ratio << " " << block;
      for (size_t i = 0; i < one.size(); ++i) {
        // A small tolerance is needed because the position may round differently when it is
        // carried between blocks.
        ASSERT_NEAR(many[i], one[i], 1e-5) << ratio << " " << block << " at " << i;
      }
    }
    // The length follows from the ratio: 10,000 samples at 0.5 give about 20,000, at 2.0 about
    // 5,000.
    EXPECT_NEAR(static_cast<double>(one.size()), signal.size() / ratio, 2.0);
  }
}

TEST(Level, ThreeDecimalsAsPrintfWritesThem) {
  auto printf_text = [](float x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(x));
    return std::string(buf);
  };
  // The returned length must leave out the terminator, yet the terminator must be there, or strlen
  // would read on past the text.
  auto ours = [](float x) {
    char buf[48];
    const size_t n = format_three_decimals(x, buf);
    EXPECT_EQ(n, std::strlen(buf));
    return std::string(buf, n);
  };
  // Exact binary ties (0.0625 is 62.5 thousandths) round to even; the rest by their exact value.
  const float cases[] = {0.0f,       0.0625f,   0.1875f, 0.0005f,  0.0015f,   0.9995f,   1.0f,
                         1.4142135f, 0.000499f, 1e-5f,   1e-45f,   999.9995f, 1048575.f, 1048576.f,
                         3e9f,       -0.0f,     -0.25f,  INFINITY, NAN};
  for (float x : cases) EXPECT_EQ(ours(x), printf_text(x)) << x;
  // The floats next to every half thousandth up to 2 (where rounding turns), and a sweep of bit
  // patterns from 0 to past a million.
  int mismatches = 0;
  for (int k = 0; k < 2000; ++k) {
    float x = (static_cast<float>(k) + 0.5f) / 1000.0f;
    // Steps back 32 floats, so that the 64 tried next lie on both sides of the half thousandth.
    for (int i = 0; i < 32; ++i) x = std::nextafter(x, 0.0f);
    for (int i = 0; i < 64; ++i, x = std::nextafter(x, 3.0f)) {
      if (ours(x) != printf_text(x) && ++mismatches <= 5) ADD_FAILURE() << x;
    }
  }
  // Positive floats sort like their bit patterns, so this climbs from 0 to just below 2^21. The
  // odd step of 997 varies the low bits and keeps the sweep to about 1.2 million values.
  for (uint32_t bits = 0; bits < 0x4A000000u; bits += 997) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    if (ours(x) != printf_text(x) && ++mismatches <= 10) ADD_FAILURE() << x;
  }
  EXPECT_EQ(mismatches, 0);
}
