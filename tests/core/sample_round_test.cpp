/*
 * Checks the rounding of float samples to integers in three steps: a table of edge values, a sweep
 * against std::round, and block conversion against the single-sample function. The last step takes
 * unit_to_i16 as its reference, so it proves agreement between the two and not the values
 * themselves. Fixed seeds repeat the same random inputs on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/sample_round.hpp"

namespace {

using vantor::round_half_away;
using vantor::unit_to_i16;
using vantor::units_to_i16;

TEST(SampleRound, HalvesGoAwayFromZero) {
  struct Case {
    float in;
    int32_t out;
  };
  // 0.49999997f is the largest float below one half; adding 0.5f to it rounds to 1.0f, so adding
  // and truncating would wrongly give 1. Results such as 32768 show that this function does not
  // clamp to 16 bits.
  const Case cases[] = {{0.5f, 1},         {-0.5f, -1},         {1.5f, 2},        {-1.5f, -2},
                        {2.5f, 3},         {-2.5f, -3},         {0.49999997f, 0}, {-0.49999997f, 0},
                        {32767.5f, 32768}, {-32768.5f, -32769}, {0.0f, 0},        {-0.0f, 0},
                        {32768.0f, 32768}};
  for (const Case& c : cases) EXPECT_EQ(round_half_away(c.in), c.out) << c.in;
}

// Every half step across the sample range, the floats on either side of it, and random values
// agree with std::round.
TEST(SampleRound, AgreesWithStdRoundAcrossTheSampleRange) {
  for (int k = -70000; k <= 70000; ++k) {
    const float half = static_cast<float>(k) / 2.0f;
    for (const float v : {std::nextafter(half, -1e9f), half, std::nextafter(half, 1e9f)}) {
      ASSERT_EQ(round_half_away(v), static_cast<int32_t>(std::round(v))) << v;
    }
  }
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> any(-33000.0f, 33000.0f);
  for (int i = 0; i < 1000000; ++i) {
    const float v = any(gen);
    ASSERT_EQ(round_half_away(v), static_cast<int32_t>(std::round(v))) << v;
  }
}

// The four-at-a-time conversion gives the sample-by-sample result for the edges (NaN, infinities,
// clamping, halves at both scales) and for random values, in every position of a block, with the
// output written apart.
TEST(SampleRound, BlocksConvertAsSingleSamples) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> in = {std::nanf(""),
                           -std::nanf(""),
                           inf,
                           -inf,
                           1.0f,
                           -1.0f,
                           1.0000001f,
                           -1.0000001f,
                           0.0f,
                           -0.0f,
                           2.5f,
                           -7.0f,
                           0.5f / 32768.0f,
                           -0.5f / 32768.0f,
                           1.5f / 32768.0f,
                           0.5f / 32767.0f,
                           -0.5f / 32767.0f,
                           32766.5f / 32767.0f,
                           -32767.5f / 32768.0f};
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> any(-1.1f, 1.1f);
  for (int i = 0; i < 100000; ++i) in.push_back(any(gen));
  // At scale 32768 these become k / 2, so odd k land exactly on halves, and the ends, near 1.07,
  // go past full scale.
  for (int k = -70000; k <= 70000; k += 7) in.push_back(static_cast<float>(k) / 65536.0f);
  for (const float scale : {32768.0f, 32767.0f}) {
    // Starting at four offsets moves each value through every place in a group of four and also
    // varies how many samples are left over at the end.
    for (size_t offset = 0; offset < 4; ++offset) {
      const size_t n = in.size() - offset;
      std::vector<int16_t> out(2 * n, 1234);
      units_to_i16(in.data() + offset, n, scale, out.data(), 2);
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(out[2 * i], unit_to_i16(in[offset + i], scale)) << in[offset + i] << " " << scale;
        // The output stride is 2, so the slots between must keep their fill value.
        ASSERT_EQ(out[2 * i + 1], 1234);
      }
    }
  }
}

}  // namespace
