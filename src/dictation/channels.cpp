/*
 * Implements both ends of the stop and ready handshake as flags guarded by a mutex and a condition
 * variable. A flag once set stays set, so a message sent before the other side starts waiting is
 * not lost. Destroying a sender also ends the wait.
 */
#include "dictation/channels.hpp"

namespace vantor::dictation {
namespace {
// Real time between looks at the clock while waiting; wake-ups by a message are immediate.
constexpr auto kPollSlice = std::chrono::milliseconds(20);
}  // namespace

void StopChannel::send() {
  std::lock_guard lock(mu_);
  done_ = true;
  cv_.notify_all();
}

void StopChannel::close() {
  send();
}

bool StopChannel::wait_for(const Clock& clock, std::chrono::milliseconds limit) {
  const auto deadline = clock.now() + limit;
  std::unique_lock lock(mu_);
  while (!done_) {
    if (clock.now() >= deadline) return false;
    // Releases mu_ while sleeping so that send() can get in; the deadline is checked again against
    // `clock` after each slice.
    cv_.wait_for(lock, kPollSlice);
  }
  return true;
}

StopSender& StopSender::operator=(StopSender&& o) noexcept {
  if (this != &o) {
    // The replaced channel is closed first, so a capture still waiting on it ends.
    if (ch_) ch_->close();
    ch_ = std::move(o.ch_);
  }
  return *this;
}

StopSender::~StopSender() {
  if (ch_) ch_->close();
}

void ReadyChannel::send(std::optional<std::string> error) {
  std::lock_guard lock(mu_);
  if (sent_) return;
  sent_ = true;
  error_ = std::move(error);
  cv_.notify_all();
}

void ReadyChannel::drop_sender() {
  std::lock_guard lock(mu_);
  dropped_ = true;
  cv_.notify_all();
}

ReadyChannel::Message ReadyChannel::wait_until(const Clock& clock, Clock::Steady deadline) {
  std::unique_lock lock(mu_);
  while (!sent_ && !dropped_) {
    if (clock.now() >= deadline) break;
    cv_.wait_for(lock, kPollSlice);
  }
  // A message wins over a dropped sender, since the sender is normally destroyed soon after
  // sending.
  if (!sent_) return {Outcome::Timeout, {}};
  if (error_) return {Outcome::Error, *error_};
  return {Outcome::Ready, {}};
}

}  // namespace vantor::dictation
