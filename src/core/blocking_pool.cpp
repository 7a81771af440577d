/*
 * Runs queued jobs on detached threads that start on demand and end after idle_keep without work.
 * One mutex guards the queue and the counters, and each worker shares ownership of them, so they
 * outlive the pool object. Destruction does not join: workers finish the queue and then leave.
 */
#include "core/blocking_pool.hpp"

#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

namespace vantor {

struct BlockingPool::Shared {
  std::mutex mu;
  std::condition_variable work_cv;
  std::condition_variable idle_cv;
  std::deque<std::function<void()>> queue;
  size_t threads = 0;
  size_t idle = 0;
  size_t running = 0;
  bool stopping = false;
  std::chrono::milliseconds idle_keep;
};

namespace {

void worker(std::shared_ptr<BlockingPool::Shared> s) {
  std::unique_lock lock(s->mu);
  for (;;) {
    ++s->idle;
    bool got =
        s->work_cv.wait_for(lock, s->idle_keep, [&] { return s->stopping || !s->queue.empty(); });
    --s->idle;
    // got is false when idle_keep ran out with nothing queued. While stopping, remaining jobs are
    // still taken.
    if (!got || (s->stopping && s->queue.empty())) break;
    auto job = std::move(s->queue.front());
    s->queue.pop_front();
    ++s->running;
    lock.unlock();
    // An exception that left the thread function would terminate the process.
    try {
      job();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "blocking pool: job ended abnormally: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "blocking pool: job ended abnormally\n");
    }
    // Destroys the job's captures outside the lock and before the job counts as finished.
    job = nullptr;
    lock.lock();
    --s->running;
    if (s->running == 0 && s->queue.empty()) s->idle_cv.notify_all();
  }
  --s->threads;
  s->idle_cv.notify_all();
}

}  // namespace

BlockingPool::BlockingPool(std::chrono::milliseconds idle_keep) : s_(std::make_shared<Shared>()) {
  s_->idle_keep = idle_keep;
}

BlockingPool::~BlockingPool() {
  std::lock_guard lock(s_->mu);
  s_->stopping = true;
  s_->work_cv.notify_all();
}

bool BlockingPool::spawn(std::function<void()> job) {
  std::unique_lock lock(s_->mu);
  s_->queue.push_back(std::move(job));
  // A woken worker counts as idle until it has the lock, so jobs already queued are set against
  // idle workers. With 2 idle and 1 job ahead, 2 > 1 reuses one; with 1 idle, a thread starts.
  if (s_->idle > s_->queue.size() - 1) {
    s_->work_cv.notify_one();
    return true;
  }
  try {
    std::thread(worker, s_).detach();
    ++s_->threads;
  } catch (const std::system_error&) {
    // The lock has been held since the push, so the last entry is still this job.
    s_->queue.pop_back();
    return false;
  }
  return true;
}

void BlockingPool::wait_idle() {
  std::unique_lock lock(s_->mu);
  s_->idle_cv.wait(lock, [&] { return s_->queue.empty() && s_->running == 0; });
}

size_t BlockingPool::threads() const {
  std::lock_guard lock(s_->mu);
  return s_->threads;
}

}  // namespace vantor
