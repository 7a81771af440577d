/*
 * Plays scripted call and quit answers to wait_for_call on a fake clock and compares the outcome,
 * the number of polls and the seconds waited. Each row of the table supplies the answers through
 * the callbacks of CallWaitEnv. A last test checks which recording lengths wait at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "postpass_job/call_wait.hpp"

namespace {

using namespace vantor::postpass_job;

struct Poll {
  const char* name;
  std::vector<bool> active;  // the check, then one answer per poll (the last repeats)
  int pending_from_poll;     // -1 never; 0 already at the check
  WaitOutcome outcome;
  int polls;
  uint64_t waited_s;
  bool announced;
};

class CallWaitTable : public ::testing::TestWithParam<Poll> {};

TEST_P(CallWaitTable, EndsAtTheRightPollAfterTheRightTime) {
  const Poll& p = GetParam();
  vantor::FakeClock clock;
  size_t asked = 0;
  int polls_seen = 0;  // the pending flag is read once at the check and once per poll
  bool announced = false;
  CallWaitEnv env{clock,
                  [&] {
                    // Index 0 is the check and index n is poll n; past the end the last answer
                    // repeats, so {true} is a call that never ends.
                    bool a = p.active[std::min(asked, p.active.size() - 1)];
                    ++asked;
                    return a;
                  },
                  [&] {
                    bool pending = p.pending_from_poll >= 0 && polls_seen >= p.pending_from_poll;
                    ++polls_seen;
                    return pending;
                  },
                  [&] { announced = true; }};
  auto r = wait_for_call(env);
  EXPECT_EQ(r.outcome, p.outcome) << wait_outcome_name(r.outcome);
  EXPECT_EQ(r.polls, p.polls);
  EXPECT_EQ(r.waited_s, p.waited_s);
  EXPECT_EQ(announced, p.announced);
}

// Polls are 5 s apart, and three misses in a row end the call. In pause_restarts_misses, polls 1
// and 2 miss, poll 3 finds the call again and polls 4 to 6 miss: 6 polls, 30 s. In
// ends_on_the_last_poll the misses are polls 58 to 60, so the end of the call wins over the cap.
// In quit_during_wait the flag is seen after the third sleep but before that poll is counted,
// hence 15 s and only 2 polls.
INSTANTIATE_TEST_SUITE_P(
    Polls, CallWaitTable,
    ::testing::Values(Poll{"no_call", {false}, -1, WaitOutcome::NoCall, 0, 0, false},
                      Poll{"quit_before_check", {true}, 0, WaitOutcome::QuitPending, 0, 0, false},
                      Poll{"ends_after_two_polls",
                           {true, true, true, false},
                           -1,
                           WaitOutcome::CallEnded,
                           5,
                           25,
                           true},
                      Poll{"pause_restarts_misses",
                           {true, false, false, true, false},
                           -1,
                           WaitOutcome::CallEnded,
                           6,
                           30,
                           true},
                      Poll{"never_ends", {true}, -1, WaitOutcome::CapReached, 60, 300, true},
                      Poll{"ends_on_the_last_poll",
                           {true, true, true, true,  true,  true, true, true, true, true, true,
                            true, true, true, true,  true,  true, true, true, true, true, true,
                            true, true, true, true,  true,  true, true, true, true, true, true,
                            true, true, true, true,  true,  true, true, true, true, true, true,
                            true, true, true, true,  true,  true, true, true, true, true, true,
                            true, true, true, false, false, false},
                           -1,
                           WaitOutcome::CallEnded,
                           60,
                           300,
                           true},
                      Poll{"quit_during_wait", {true}, 3, WaitOutcome::QuitPending, 2, 15, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit of 300 s is inclusive; zero and negative lengths count as unknown and wait.
TEST(CallWait, OnlyRecordingsOfFiveMinutesOrUnknownLengthWait) {
  EXPECT_FALSE(call_wait_applies(299.9f));
  EXPECT_FALSE(call_wait_applies(0.5f));
  EXPECT_TRUE(call_wait_applies(300.0f));
  EXPECT_TRUE(call_wait_applies(0.0f));
  EXPECT_TRUE(call_wait_applies(-1.0f));
}

}  // namespace
