// Holding a long recording's post-pass back while an online call goes on, so the heavy
// processing does not compete with the call.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/clock.hpp"

namespace vantor::postpass_job {

enum class WaitOutcome { NoCall, CallEnded, CapReached, QuitPending };
std::string_view wait_outcome_name(WaitOutcome o);

inline constexpr float kCallWaitMinSecs = 300.0f;
inline constexpr std::chrono::seconds kCallPollPeriod{5};
inline constexpr int kCallPollCap = 60;
inline constexpr int kCallEndMisses = 3;

// Short recordings go through at once; an unreadable one (0) waits like a long one.
bool call_wait_applies(float duration_secs);

struct CallWaitEnv {
  const Clock& clock;
  std::function<bool()> call_active;
  std::function<bool()> exit_pending;
  std::function<void()> announce_waiting;  // "STATUS postpass_waiting_call"
};

struct CallWait {
  WaitOutcome outcome = WaitOutcome::NoCall;
  uint64_t waited_s = 0;
  int polls = 0;
};

CallWait wait_for_call(const CallWaitEnv& env);

}  // namespace vantor::postpass_job
