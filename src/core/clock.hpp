// Time as the program's rules see it. Every timeout, watchdog and poll reads a Clock so tests
// can run hours of behaviour in milliseconds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vantor {

class Clock {
 public:
  using Steady = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  // Monotonic reading.
  virtual Steady now() const = 0;
  // Wall clock in Unix milliseconds (0 for a clock before 1970).
  virtual int64_t unix_ms() const = 0;
  // Wall clock as a system time point (for UTC formatting).
  virtual std::chrono::system_clock::time_point system_now() const = 0;
  virtual void sleep_for(std::chrono::milliseconds d) const = 0;
};

class RealClock final : public Clock {
 public:
  Steady now() const override;
  int64_t unix_ms() const override;
  std::chrono::system_clock::time_point system_now() const override;
  void sleep_for(std::chrono::milliseconds d) const override;
};

// The process's real clock (stateless, so sharing it is safe).
std::shared_ptr<const Clock> real_clock();

// A clock that only moves when told to. sleep_for advances it by the requested time, so a
// loop that sleeps runs at full speed; waiters in wait_until_slept let tests observe sleeps.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t unix_ms_start = 1'767'225'600'000);  // 2026-01-01T00:00:00Z
  Steady now() const override;
  int64_t unix_ms() const override;
  std::chrono::system_clock::time_point system_now() const override;
  void sleep_for(std::chrono::milliseconds d) const override;

  void advance(std::chrono::milliseconds d);
  void set_unix_ms(int64_t ms);
  // Blocking mode: sleep_for waits until advance() has moved the clock past the wake-up time,
  // so a test steps a background loop one sleep at a time.
  void set_blocking_sleep(bool on);
  // Blocks until sleep_for has been entered n times in all (blocking mode steps a loop:
  // wait for sleep k, advance, wait for sleep k+1, ...).
  void wait_for_sleep_count(size_t n) const;
  // Blocks until exactly n threads are held in sleep_for (blocking mode), so a test knows that
  // a sleeper the last advance() woke has left its sleep.
  void wait_for_sleeping(size_t n) const;
  // Total of every sleep_for so far.
  std::chrono::milliseconds slept() const;
  // The most threads that were ever held in sleep_for at the same time (blocking mode), so a
  // test can count loops that run at once.
  size_t most_sleeping() const;

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  bool blocking_ = false;
  mutable size_t sleep_count_ = 0;
  mutable size_t sleeping_ = 0;
  mutable size_t most_sleeping_ = 0;
  mutable std::chrono::nanoseconds offset_{0};
  mutable std::chrono::milliseconds slept_{0};
  int64_t unix_base_ms_;
};

}  // namespace vantor
