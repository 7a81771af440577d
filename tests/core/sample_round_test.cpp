#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/sample_round.hpp"

namespace {

using vantor::round_half_away;

TEST(SampleRound, HalvesGoAwayFromZero) {
  struct Case {
    float in;
    int32_t out;
  };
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

}  // namespace
