// The two one-shot channels between a dictation command and its microphone thread. Waits are
// measured on the program's clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/clock.hpp"

namespace vantor::dictation {

// Stop: one message, or the sender's end, ends the capture.
class StopChannel {
 public:
  void send();
  void close();
  // True when stopped or closed; false when the time ran out.
  bool wait_for(const Clock& clock, std::chrono::milliseconds limit);

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
};

class StopSender {
 public:
  explicit StopSender(std::shared_ptr<StopChannel> ch) : ch_(std::move(ch)) {}
  StopSender(StopSender&&) = default;
  StopSender& operator=(StopSender&& o) noexcept;
  ~StopSender();
  void send() {
    if (ch_) ch_->send();
  }

 private:
  std::shared_ptr<StopChannel> ch_;
};

// Ready: exactly one message, success (no text) or an error text.
class ReadyChannel {
 public:
  void send(std::optional<std::string> error);
  void drop_sender();
  enum class Outcome { Ready, Error, Timeout };
  struct Message {
    Outcome outcome;
    std::string error;
  };
  // Waits until a message arrives, the sender is gone, or the deadline passes; no message from a
  // vanished sender counts as a timeout.
  Message wait_until(const Clock& clock, Clock::Steady deadline);

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool sent_ = false;
  bool dropped_ = false;
  std::optional<std::string> error_;
};

class ReadySender {
 public:
  explicit ReadySender(std::shared_ptr<ReadyChannel> ch) : ch_(std::move(ch)) {}
  ReadySender(ReadySender&&) = default;
  ~ReadySender() {
    if (ch_) ch_->drop_sender();
  }
  void send(std::optional<std::string> error) { ch_->send(std::move(error)); }

 private:
  std::shared_ptr<ReadyChannel> ch_;
};

}  // namespace vantor::dictation
