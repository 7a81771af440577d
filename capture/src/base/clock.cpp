/*
 * Reads the kernel's monotonic and wall clocks and converts a clock's ticks to real time. Sleeping
 * goes through the virtual real_span, so a clock that runs faster also sleeps for a shorter real
 * time.
 */
#include "base/clock.hpp"

#include <time.h>

#include <cmath>
#include <thread>

namespace vantor::capture {
namespace {

int64_t monotonic_ticks() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
}

int64_t wall_millis() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0) return 0;
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace

void Clock::sleep_ticks(int64_t ticks) const {
  if (ticks > 0) std::this_thread::sleep_for(real_span(ticks));
}

int64_t SystemClock::now_ticks() const {
  return monotonic_ticks();
}
int64_t SystemClock::unix_millis_now() const {
  return wall_millis();
}
std::chrono::nanoseconds SystemClock::real_span(int64_t ticks) const {
  return std::chrono::nanoseconds(ticks > 0 ? ticks * 100 : 0);
}

ScaledClock::ScaledClock(double scale)
    : scale_(scale > 0 ? scale : 1.0), origin_(monotonic_ticks()) {}

// Scales only the time since construction, so the result starts level with the monotonic clock:
// 1,000 real ticks at scale 60 read as origin_ + 60,000.
int64_t ScaledClock::now_ticks() const {
  auto real = monotonic_ticks() - origin_;
  return origin_ + static_cast<int64_t>(std::llround(static_cast<double>(real) * scale_));
}

int64_t ScaledClock::unix_millis_now() const {
  return wall_millis();
}

// Rounded up so a wait isn't cut short by a fraction: 10 ticks at scale 3 give 334 ns.
std::chrono::nanoseconds ScaledClock::real_span(int64_t ticks) const {
  if (ticks <= 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(
      static_cast<int64_t>(std::ceil(static_cast<double>(ticks) * 100.0 / scale_)));
}

}  // namespace vantor::capture
