// Runs blocking work (files, devices, network, processes). Grows on demand: a job never waits
// for another job to finish, since some command bodies wait for many minutes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vantor {

class BlockingPool : public std::enable_shared_from_this<BlockingPool> {
 public:
  explicit BlockingPool(std::chrono::milliseconds idle_keep = std::chrono::seconds(10));
  ~BlockingPool();
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  // Queues the job; starts a new worker unless an idle one can take it. False when no thread
  // could be started (the job is dropped).
  bool spawn(std::function<void()> job);
  // Blocks until no job is queued or running (tests and orderly shutdown).
  void wait_idle();
  size_t threads() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> s_;
};

}  // namespace vantor
