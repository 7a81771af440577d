/*
 * Polls for an ongoing call and tells why the wait ended, how long it took and how many polls ran.
 * A call counts as ended only after several misses in a row. A pending exit or the poll cap also
 * ends the wait.
 */
#include "postpass_job/call_wait.hpp"

namespace vantor::postpass_job {

std::string_view wait_outcome_name(WaitOutcome o) {
  switch (o) {
    case WaitOutcome::NoCall:
      return "NoCall";
    case WaitOutcome::CallEnded:
      return "CallEnded";
    case WaitOutcome::CapReached:
      return "CapReached";
    case WaitOutcome::QuitPending:
      return "QuitPending";
  }
  return "NoCall";
}

bool call_wait_applies(float d) {
  // The negation lets 0, negative values and NaN wait too; 299 s passes at once, 300 s waits.
  return !(d > 0.0f && d < kCallWaitMinSecs);
}

CallWait wait_for_call(const CallWaitEnv& env) {
  const auto start = env.clock.now();
  CallWait r;
  auto finish = [&](WaitOutcome o) {
    r.outcome = o;
    auto waited = std::chrono::duration_cast<std::chrono::seconds>(env.clock.now() - start);
    r.waited_s = waited.count() > 0 ? static_cast<uint64_t>(waited.count()) : 0;
    return r;
  };
  bool active = env.call_active();
  bool pending = env.exit_pending();
  if (!active) return finish(WaitOutcome::NoCall);
  if (pending) return finish(WaitOutcome::QuitPending);
  env.announce_waiting();
  int misses = 0;
  for (;;) {
    env.clock.sleep_for(kCallPollPeriod);
    if (env.exit_pending()) return finish(WaitOutcome::QuitPending);
    misses = env.call_active() ? 0 : misses + 1;
    ++r.polls;
    // Three misses in a row take 15 s, all 60 polls 300 s. If both limits fall on the same poll,
    // CallEnded wins.
    if (r.polls < kCallPollCap && misses < kCallEndMisses) continue;
    return finish(misses >= kCallEndMisses ? WaitOutcome::CallEnded : WaitOutcome::CapReached);
  }
}

}  // namespace vantor::postpass_job
