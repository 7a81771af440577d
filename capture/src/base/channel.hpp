// Unbounded first-in first-out channel between threads. Several senders, one receiver; the
// receiver sees the channel closed once every sender is gone and the queue is empty.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.hpp"

namespace vantor::capture {

template <class T>
struct ChannelCore {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<T> queue;
  int senders = 0;
  bool receiver_alive = true;
};

template <class T>
class Sender {
 public:
  Sender() = default;
  explicit Sender(std::shared_ptr<ChannelCore<T>> core) : core_(std::move(core)) { attach(); }
  Sender(const Sender& o) : core_(o.core_) { attach(); }
  Sender(Sender&& o) noexcept : core_(std::move(o.core_)) {}
  Sender& operator=(Sender o) noexcept {
    std::swap(core_, o.core_);
    return *this;
  }
  ~Sender() { reset(); }

  // False when the receiver is gone; the value is dropped then.
  bool send(T value) const {
    if (!core_) return false;
    {
      std::lock_guard lock(core_->mu);
      if (!core_->receiver_alive) return false;
      core_->queue.push_back(std::move(value));
    }
    core_->cv.notify_one();
    return true;
  }

  // Sends every value in order with at most one wake-up of the receiver (none without `wake`: it
  // finds them when it next looks); `values` is left empty. False when the receiver is gone; the
  // values are dropped then.
  bool send_all(std::vector<T>& values, bool wake = true) const {
    if (!core_ || values.empty()) {
      values.clear();
      return core_ != nullptr;
    }
    bool alive;
    {
      std::lock_guard lock(core_->mu);
      alive = core_->receiver_alive;
      if (alive) {
        for (T& v : values) core_->queue.push_back(std::move(v));
      }
    }
    values.clear();
    if (alive && wake) core_->cv.notify_one();
    return alive;
  }

  void reset() {
    if (!core_) return;
    {
      std::lock_guard lock(core_->mu);
      --core_->senders;
    }
    core_->cv.notify_all();
    core_.reset();
  }

 private:
  void attach() {
    if (!core_) return;
    std::lock_guard lock(core_->mu);
    ++core_->senders;
  }
  std::shared_ptr<ChannelCore<T>> core_;
};

enum class RecvStatus { Value, Timeout, Closed };

template <class T>
class Receiver {
 public:
  Receiver() = default;
  explicit Receiver(std::shared_ptr<ChannelCore<T>> core) : core_(std::move(core)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&&) noexcept = default;
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() {
    if (!core_) return;
    std::lock_guard lock(core_->mu);
    core_->receiver_alive = false;
    core_->queue.clear();
  }

  // Takes a value without waiting; nothing when the queue is empty.
  std::optional<T> try_recv() {
    std::lock_guard lock(core_->mu);
    if (core_->queue.empty()) return std::nullopt;
    T v = std::move(core_->queue.front());
    core_->queue.pop_front();
    return v;
  }

  bool try_take(T& out) {
    std::lock_guard lock(core_->mu);
    if (core_->queue.empty()) return false;
    out = std::move(core_->queue.front());
    core_->queue.pop_front();
    return true;
  }

  // Waits until a value arrives, every sender is gone, or the clock reaches the deadline.
  RecvStatus recv_until(const Clock& clock, int64_t deadline_ticks, T& out) {
    std::unique_lock lock(core_->mu);
    for (;;) {
      if (!core_->queue.empty()) {
        out = std::move(core_->queue.front());
        core_->queue.pop_front();
        return RecvStatus::Value;
      }
      if (core_->senders == 0) return RecvStatus::Closed;
      int64_t left = deadline_ticks - clock.now_ticks();
      if (left <= 0) return RecvStatus::Timeout;
      core_->cv.wait_for(lock, clock.real_span(left));
    }
  }

  // Waits without a limit; false once the channel is closed and drained.
  bool recv(T& out) {
    std::unique_lock lock(core_->mu);
    core_->cv.wait(lock, [&] { return !core_->queue.empty() || core_->senders == 0; });
    if (core_->queue.empty()) return false;
    out = std::move(core_->queue.front());
    core_->queue.pop_front();
    return true;
  }

 private:
  std::shared_ptr<ChannelCore<T>> core_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto core = std::make_shared<ChannelCore<T>>();
  return {Sender<T>(core), Receiver<T>(core)};
}

}  // namespace vantor::capture
