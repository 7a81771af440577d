// Echo removal measured on speech: two espeak-ng voices through a synthetic room, the far end
// alone, the near end alone, then both, at echo delays from none to half a second.
#include <gtest/gtest.h>

#include "aec/cancel_echo.hpp"
#include "audio_fixtures.hpp"
#include "echo_session.hpp"

namespace {

class EchoQuality : public testing::TestWithParam<double> {};

TEST_P(EchoQuality, RemovesTheEchoAtOnceAndLeavesTheNearEndAlone) {
  const double delay_ms = GetParam();
  const auto session = fixtures::echo_session(fixtures::session_voices(), delay_ms, 7);
  fixtures::TempDir dir;
  const std::string in = dir.file("recording-1.wav");
  fixtures::write_stereo16(in, session.rate, session.mic, session.sys);
  ASSERT_TRUE(vantor::aec::cancel_echo(in, nullptr, nullptr).ok());
  const auto out = fixtures::read_pcm16(dir.file("recording-1-aec3.wav")).channel(0);
  const auto q = fixtures::measure_echo_quality(session, out);

  RecordProperty("erle_db", std::to_string(q.erle_db));
  RecordProperty("near_change_db", std::to_string(q.near_change_db));
  RecordProperty("double_talk_db", std::to_string(q.double_talk_db));
  std::printf("echo %.0f ms: ERLE %.1f dB, near end alone %+.2f dB, double talk %+.1f dB\n",
              delay_ms, q.erle_db, q.near_change_db, q.double_talk_db);
  // From the first second of the session, not after the canceller's own search.
  EXPECT_GE(q.erle_db, 30.0);
  EXPECT_NEAR(q.near_change_db, 0.0, 0.5);
  // The canceller's suppression costs the near end a few dB in double talk; no more than before.
  EXPECT_GE(q.double_talk_db, -8.0);
}

INSTANTIATE_TEST_SUITE_P(Delays, EchoQuality, testing::Values(0.0, 100.0, 250.0, 500.0),
                         [](const testing::TestParamInfo<double>& p) {
                           return std::to_string(static_cast<int>(p.param)) + "ms";
                         });

}  // namespace
