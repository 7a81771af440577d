#include "core/blocking_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace vantor;

// A job that waits for another job must never deadlock: the pool grows instead of queueing.
TEST(BlockingPool, GrowsSoBlockedJobsDoNotStarveOthers) {
  BlockingPool pool;
  constexpr int kJobs = 16;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<int> started{0};
  for (int i = 0; i < kJobs; ++i)
    ASSERT_TRUE(pool.spawn([&, released] {
      started.fetch_add(1);
      released.wait();
    }));
  // The last job releases all the others; it can only run if the pool grew to kJobs + 1.
  ASSERT_TRUE(pool.spawn([&] {
    while (started.load() < kJobs) std::this_thread::yield();
    release.set_value();
  }));
  pool.wait_idle();
  EXPECT_EQ(started.load(), kJobs);
  EXPECT_GE(pool.threads(), static_cast<size_t>(kJobs + 1));
}

TEST(BlockingPool, AThrowingJobDoesNotKillTheWorker) {
  BlockingPool pool;
  std::atomic<int> ran{0};
  ASSERT_TRUE(pool.spawn([] { throw std::runtime_error("boom"); }));
  pool.wait_idle();
  ASSERT_TRUE(pool.spawn([&] { ran = 1; }));
  pool.wait_idle();
  EXPECT_EQ(ran.load(), 1);
}
