/*
 * Compares a signal counter with a baseline taken anew at each generation change, reporting Silent
 * once and Recovered when signal returns. A check that finds signal disarms the watch until the
 * next change of generation.
 */
#include "helper/mic_watch.hpp"

namespace vantor::capture {

MicWatch::Event MicWatch::step(double elapsed, bool paused, uint64_t generation,
                               uint64_t signal_frames) {
  if (generation != last_generation_) {
    baseline_ = signal_frames;
    last_generation_ = generation;
    if (!armed_) {
      armed_ = true;
      next_check_ = elapsed + (warned_ ? 1.0 : 5.0);
    }
  }
  if (!armed_ || elapsed < next_check_) return Event::None;
  // A pause only postpones the check, so silence during it raises no warning.
  if (paused) {
    next_check_ = elapsed + 1.0;
    return Event::None;
  }
  const bool silent = signal_frames == baseline_;
  if (!warned_) {
    if (silent) {
      warned_ = true;
      next_check_ = elapsed + 1.0;
      return Event::Silent;
    }
    armed_ = false;
    return Event::None;
  }
  if (silent) {
    next_check_ = elapsed + 1.0;
    return Event::None;
  }
  warned_ = false;
  armed_ = false;
  return Event::Recovered;
}

}  // namespace vantor::capture
