/*
 * Reads real time from the standard clocks, and fake time from an offset kept under a mutex. Both
 * fake readings derive from that offset, so advance and non-blocking sleeps move them together. In
 * blocking mode, sleepers and the tests that watch them wait on the same condition variable.
 */
#include "core/clock.hpp"

#include <algorithm>
#include <thread>

namespace vantor {

Clock::Steady RealClock::now() const {
  return std::chrono::steady_clock::now();
}

int64_t RealClock::unix_ms() const {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  return ms < 0 ? 0 : ms;
}

std::chrono::system_clock::time_point RealClock::system_now() const {
  return std::chrono::system_clock::now();
}

void RealClock::sleep_for(std::chrono::milliseconds d) const {
  std::this_thread::sleep_for(d);
}

std::shared_ptr<const Clock> real_clock() {
  static const auto clock = std::make_shared<const RealClock>();
  return clock;
}

FakeClock::FakeClock(int64_t unix_ms_start) : unix_base_ms_(unix_ms_start) {}

Clock::Steady FakeClock::now() const {
  std::lock_guard lock(mu_);
  // Starts one hour after the zero time point, so code may subtract up to an hour without going
  // below it.
  return Steady{} + std::chrono::hours(1) + offset_;
}

int64_t FakeClock::unix_ms() const {
  std::lock_guard lock(mu_);
  auto ms = unix_base_ms_ + std::chrono::duration_cast<std::chrono::milliseconds>(offset_).count();
  return ms < 0 ? 0 : ms;
}

std::chrono::system_clock::time_point FakeClock::system_now() const {
  // unix_ms takes mu_ itself; locking here as well would deadlock.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(unix_ms()));
}

void FakeClock::sleep_for(std::chrono::milliseconds d) const {
  std::unique_lock lock(mu_);
  slept_ += d;
  if (!blocking_) {
    ++sleep_count_;
    offset_ += d;
    return;
  }
  // Fixed at entry, so several steps add up: a 100 ms sleep ends after two advances of 50 ms.
  auto wake = offset_ + d;
  ++sleep_count_;
  most_sleeping_ = std::max(most_sleeping_, ++sleeping_);
  cv_.notify_all();
  // Turning blocking mode off also releases sleepers, without moving the clock.
  cv_.wait(lock, [&] { return offset_ >= wake || !blocking_; });
  --sleeping_;
  cv_.notify_all();
}

void FakeClock::advance(std::chrono::milliseconds d) {
  std::lock_guard lock(mu_);
  offset_ += d;
  cv_.notify_all();
}

void FakeClock::set_blocking_sleep(bool on) {
  std::lock_guard lock(mu_);
  blocking_ = on;
  cv_.notify_all();
}

void FakeClock::wait_for_sleep_count(size_t n) const {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [&] { return sleep_count_ >= n; });
}

void FakeClock::wait_for_sleeping(size_t n) const {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [&] { return sleeping_ == n; });
}

void FakeClock::set_unix_ms(int64_t ms) {
  std::lock_guard lock(mu_);
  // Solves for the base so that unix_ms returns ms now: with an offset of 5000 and ms 8000 the
  // base becomes 3000. now() does not jump.
  unix_base_ms_ = ms - std::chrono::duration_cast<std::chrono::milliseconds>(offset_).count();
}

size_t FakeClock::most_sleeping() const {
  std::lock_guard lock(mu_);
  return most_sleeping_;
}

std::chrono::milliseconds FakeClock::slept() const {
  std::lock_guard lock(mu_);
  return slept_;
}

}  // namespace vantor
