/*
 * Drives a reporter on a fake clock and checks which lines reach its sink: percentages are limited
 * by time, stage and error lines are not.
 */
#include <gtest/gtest.h>

#include "postpass/status_reporter.hpp"

namespace {

using namespace std::chrono_literals;
using vantor::postpass::PostpassReporter;

TEST(PostpassReporter, ThrottlesProgressTo500MsAndPassesEverythingElse) {
  auto clock = std::make_shared<vantor::FakeClock>();
  std::vector<std::string> lines;
  PostpassReporter r([&](const std::string& l) { lines.push_back(l); }, clock, clock->now());
  r.aec_pct(1);  // within 500 ms of the start of the run
  clock->advance(499ms);
  r.aec_pct(2);
  clock->advance(1ms);
  r.aec_pct(3);
  clock->advance(300ms);
  r.aec_pct(4);
  r.stage("postpass_flac");
  r.line("ERROR aec3_failed failover_raw");
  // 300 + 200 ms is exactly 500 since percentage 3 went out; the stage and error lines in between
  // did not restart the interval.
  clock->advance(200ms);
  r.aec_pct(5);
  EXPECT_EQ(lines, (std::vector<std::string>{"STATUS postpass_aec_pct 3", "STATUS postpass_flac",
                                             "ERROR aec3_failed failover_raw",
                                             "STATUS postpass_aec_pct 5"}));
}

}  // namespace
