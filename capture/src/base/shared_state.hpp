// What every thread of one recording shares: the timeline under one mutex, a few atomics, and
// the clock and console all of them use.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "base/clock.hpp"
#include "base/console.hpp"

namespace vantor::capture {

struct Timeline {
  std::optional<int64_t> paused;  // start of the pause in progress
  int64_t start = 0;
  int64_t paused_total = 0;
  uint64_t pause_count = 0;
  bool stopped = false;
};

struct SharedState {
  SharedState(int64_t start_ticks, const Clock& c, Console& out) : clock(c), console(out) {
    timeline.start = start_ticks;
  }

  std::mutex mu;
  Timeline timeline;

  std::atomic<uint64_t> mic_signal_frames{0};
  std::atomic<uint64_t> mic_generation{0};
  std::atomic<bool> stop_capture{false};
  std::atomic<bool> audio_written{false};
  std::atomic<bool> disk_error_reported{false};

  const Clock& clock;
  Console& console;
};

// Lets a capture thread hand blocks to its writer without waking it until the writer has file
// work to do: a wake-up costs far more than the samples, and the file sees them no later, since
// the writer's buffer takes them until it is full.
struct WriterPace {
  // Samples sent to the writer and not yet taken by it.
  std::atomic<int64_t> pending{0};
  // Samples the writer's file buffer takes before it writes to the file.
  std::atomic<int64_t> room{0};

  // Counts `samples` sent; true when the writer should be woken for them.
  bool sent(int64_t samples) { return pending.fetch_add(samples) + samples >= room.load(); }

  // The writer hands back the sample buffers it has written, and the capture thread fills them
  // again: steady capture then allocates nothing, and freeing on the writer what the capture
  // thread allocated kept its heap growing and shrinking, page faults and all.
  void give_back(std::vector<float> buffer) {
    std::lock_guard lock(spare_mu_);
    if (spares_.size() < kMaxSpareBuffers) spares_.push_back(std::move(buffer));
  }
  // Adds the buffers handed back to `into` until it holds kMaxSpareBuffers; frees the rest, so
  // the taker keeps no more than that after a burst of short blocks.
  void take_spares(std::vector<std::vector<float>>& into) {
    std::lock_guard lock(spare_mu_);
    for (auto& b : spares_) {
      if (into.size() < kMaxSpareBuffers) into.push_back(std::move(b));
    }
    spares_.clear();
  }
  // More blocks than the writer takes at one wake-up, split packets included.
  static constexpr size_t kMaxSpareBuffers = 32;

 private:
  std::mutex spare_mu_;
  std::vector<std::vector<float>> spares_;
};

// One block of captured audio on its way to the track writer.
struct CapturedBlock {
  std::optional<int64_t> timestamp;  // start on the recording timeline, in ticks
  std::vector<float> samples;        // mono, 48 kHz
  uint64_t epoch = 0;                // pause count when stamped
  bool discontinuity = false;
};

}  // namespace vantor::capture
