#include "core/clock.hpp"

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
  return Steady{} + std::chrono::hours(1) + offset_;
}

int64_t FakeClock::unix_ms() const {
  std::lock_guard lock(mu_);
  auto ms = unix_base_ms_ + std::chrono::duration_cast<std::chrono::milliseconds>(offset_).count();
  return ms < 0 ? 0 : ms;
}

std::chrono::system_clock::time_point FakeClock::system_now() const {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(unix_ms()));
}

void FakeClock::sleep_for(std::chrono::milliseconds d) const {
  std::lock_guard lock(mu_);
  offset_ += d;
  slept_ += d;
}

void FakeClock::advance(std::chrono::milliseconds d) {
  std::lock_guard lock(mu_);
  offset_ += d;
}

void FakeClock::set_unix_ms(int64_t ms) {
  std::lock_guard lock(mu_);
  unix_base_ms_ = ms - std::chrono::duration_cast<std::chrono::milliseconds>(offset_).count();
}

std::chrono::milliseconds FakeClock::slept() const {
  std::lock_guard lock(mu_);
  return slept_;
}

}  // namespace vantor
