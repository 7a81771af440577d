// The helper's time: a monotonic clock in 100-ns ticks and the wall clock in Unix milliseconds.
// Every wait, sleep and timeout reads a Clock, so a test build can run minutes in seconds.
#pragma once

#include <chrono>
#include <cstdint>

namespace vantor::capture {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMs = 10'000;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in 100-ns ticks.
  virtual int64_t now_ticks() const = 0;
  // Wall-clock milliseconds since 1970 (0 before 1970).
  virtual int64_t unix_millis_now() const = 0;
  // How long a span of this clock's ticks lasts in real time.
  virtual std::chrono::nanoseconds real_span(int64_t ticks) const = 0;

  void sleep_ticks(int64_t ticks) const;
};

class SystemClock final : public Clock {
 public:
  int64_t now_ticks() const override;
  int64_t unix_millis_now() const override;
  std::chrono::nanoseconds real_span(int64_t ticks) const override;
};

// Runs `scale` times faster than real time (monotonic part only).
class ScaledClock final : public Clock {
 public:
  explicit ScaledClock(double scale);
  int64_t now_ticks() const override;
  int64_t unix_millis_now() const override;
  std::chrono::nanoseconds real_span(int64_t ticks) const override;

 private:
  double scale_;
  int64_t origin_;
};

}  // namespace vantor::capture
